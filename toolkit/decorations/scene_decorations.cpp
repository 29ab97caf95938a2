/*
 * Three independent components drive scene props through the engine's callbacks. CloudMove works
 * out its end points and crossing time once in OnCreate, then hands the motion to tweens: one leg
 * from where the cloud stands, followed by an endless loop. BillBoard corrects its rotation every
 * frame, while RenderQueueAdjust does its work in one frame and switches itself off.
 */
#include "toolkit/decorations/scene_decorations.h"

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/tween/tween_manager.h"

void CloudMove::Describe(eng::TypeBuilder<CloudMove>& b) {
  b.Field("direction", &CloudMove::direction)
      .Field("screenTimes", &CloudMove::screenTimes)
      .Field("speed", &CloudMove::speed)
      .Field("easeType", &CloudMove::easeType)
      .Field("startDelay", &CloudMove::startDelay);
}

void CloudMove::OnCreate() {
  const eng::Vec3 p = GetTransform().Position();
  leftPos = rightPos = p;
  if (eng::Camera* cam = eng::Camera::Main(GetRuntime())) {
    const float w = static_cast<float>(GetRuntime().Service<eng::Screen>().Width());
    // Scales the screen edge's world x about 0: an edge at -5 with screenTimes 3 puts the end
    // point at -15. Without a main camera both ends stay at the cloud's own position.
    leftPos.x = cam->ScreenToWorldPoint(eng::Vec3(0, 0, p.z)).x * screenTimes;
    rightPos.x = cam->ScreenToWorldPoint(eng::Vec3(w, 0, p.z)).x * screenTimes;
  }
  duration = speed != 0.0f ? std::abs(rightPos.x - leftPos.x) / speed : 0.0f;
  lastSpeed = speed;
}

void CloudMove::OnStart() {
  if (speed == 0.0f) return;
  const bool to_right = direction == MoveDirection::LeftToRight;
  const eng::Vec3 far = to_right ? rightPos : leftPos;
  // The first leg starts at the placed position, so its time comes from the remaining distance,
  // which keeps the speed equal to that of later crossings. Only this leg has the start delay.
  const float time = std::abs(far.x - GetTransform().Position().x) / std::abs(speed);
  eng::Ref<CloudMove> self(this);
  eng::TweenManager::Of(GetRuntime())
      .Move(&GetObject(), far, time)
      .SetDelay(startDelay)
      .SetEase(easeType)
      .OnComplete([self] {
        // The component may be gone when the tween ends, hence the check through the Ref.
        if (self) self->Loop();
      });
}

void CloudMove::Loop() {
  const bool to_right = direction == MoveDirection::LeftToRight;
  GetTransform().SetPosition(to_right ? leftPos : rightPos);
  eng::TweenManager::Of(GetRuntime())
      .Move(&GetObject(), to_right ? rightPos : leftPos, duration)
      .SetEase(easeType)
      .SetLoops(-1, eng::LoopType::Restart);
}

void BillBoard::OnUpdate() {
  eng::Camera* cam = eng::Camera::Main(GetRuntime());
  if (cam == nullptr) return;
  eng::Transform& t = GetTransform();
  // Aims along the camera's forward direction, not at the camera's position, so all billboards
  // stay parallel.
  t.LookAt(t.Position() + cam->GetTransform().Forward());
}

void RenderQueueAdjust::Describe(eng::TypeBuilder<RenderQueueAdjust>& b) {
  b.Field("RenderQueue", &RenderQueueAdjust::RenderQueue)
      .Field("IsMultiMat", &RenderQueueAdjust::IsMultiMat);
}

void RenderQueueAdjust::OnFrame() {
  SetRenderQueue(&GetObject());
  SetEnabled(false);  // once in play
}

void RenderQueueAdjust::SetRenderQueue(eng::Object* go) {
  if (go == nullptr) return;
  if (auto* renderer = go->GetComponent<eng::Renderer>()) {
    if (IsMultiMat) {
      for (const eng::Ref<eng::Material>& m : renderer->SharedMaterials())
        if (eng::Material* material = m.Get()) material->SetRenderQueue(RenderQueue);
    } else if (eng::Material* material = renderer->SharedMaterial()) {
      material->SetRenderQueue(RenderQueue);
    }
  }
  // Children are visited even when go itself has no renderer.
  for (eng::Object* child : go->Children()) SetRenderQueue(child);
}
