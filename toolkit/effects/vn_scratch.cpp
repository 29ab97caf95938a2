/*
 * Drags and code strokes are turned into ribbons taken from two growing pools and drawn after the
 * camera. OnDragStart tags a ribbon in mRenders with the touch id, OnDrag looks it up by that id
 * to add points, and OnDragEnd releases it. Strokes from AddScratch use mHitScratchs, so they
 * never take a finger's ribbon. All ribbons share one material, and finger points are stored as
 * fractions of the screen size.
 */
#include "toolkit/effects/vn_scratch.h"

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/math/vector.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/res/instantiate.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_touch_dispatch.h"
#include "framework/utils/hit_tests.h"

using eng::Vec2;

namespace {
constexpr float kHitSampleStep = 8;  // pixels between the swipe's hit samples
// No finger moves 32768 pixels in a frame; a jump that long is tested along its first part only.
constexpr int kMaxHitSamples = 4096;
const eng::Color kYellow(1, 0.92f, 0.016f, 1);
}  // namespace

void VnScratch::Describe(eng::TypeBuilder<VnScratch>& b) {
  b.Field("ScratchWith", &VnScratch::ScratchWith)
      .Field("TopColor", &VnScratch::TopColor)
      .Field("BottomColor", &VnScratch::BottomColor)
      .Field("MidColor", &VnScratch::MidColor)
      .Field("ZValue", &VnScratch::ZValue)
      .Field("ForwardLength", &VnScratch::ForwardLength)
      .Field("DieoutTime", &VnScratch::DieoutTime)
      .Field("MinWith", &VnScratch::MinWith)
      .Field("HitPlaneDis", &VnScratch::HitPlaneDis)
      .Field("HitTarget", &VnScratch::HitTarget)
      .Field("Effect", &VnScratch::Effect)
      .Method("OnDragStart", &VnScratch::OnDragStart)
      .Method("OnDrag", &VnScratch::OnDrag)
      .Method("OnDragEnd", &VnScratch::OnDragEnd)
      .Method("Clear", &VnScratch::Clear);
}

void VnScratch::OnCreate() {
  mMaterial = eng::Material::Create(GetRuntime(), eng::kScratchShader, "Scratch");
  // The assigned emitter serves as a template: it stays silent while its copies in the ribbons
  // emit.
  if (eng::ParticleEmitter* e = Effect.Get()) e->SetEmit(false);
  // Ribbon 0 is made up front, so there is one to follow a widget before any drag begins.
  ApplyValues(NewRender(mRenders));
}

void VnScratch::OnDestroy() {
  if (eng::Material* m = mMaterial.Get()) GetRuntime().DestroyImmediate(m);
}

void VnScratch::OnStart() {
  auto* box = GetObject().AddComponent<eng::BoxCollider>();
  box->SetSize({999, 999, 0});
  box->SetCenter({0, 0, HitPlaneDis});  // the camera's forward, in its own space
  // SetIsEnable may have run before this collider existed, so the stored state is applied now.
  box->SetEnabled(mIsEnable);
  mBoxCollider = box;
}

// Each ribbon gets its own copy of the emitter, so several fingers can emit in different places.
// The list holds pointers, so the returned reference survives later growth. The look is not set
// here; callers do that.
VnScratchRender& VnScratch::NewRender(std::vector<std::unique_ptr<VnScratchRender>>& list) {
  auto r = std::make_unique<VnScratchRender>();
  if (eng::ParticleEmitter* e = Effect.Get()) {
    if (eng::Object* copy = eng::CloneObject(e->GetObject())) {
      copy->SetName("ScratchRender--Effect");
      r->Effect = copy->GetComponent<eng::ParticleEmitter>();
      if (r->Effect) r->Effect->SetEmit(false);
    }
  }
  list.push_back(std::move(r));
  return *list.back();
}

void VnScratch::ApplyValues(VnScratchRender& r) {
  r.SetProperties(mMaterial.Get(), ScratchWith, ForwardLength, BottomColor, TopColor, MidColor, ZValue, DieoutTime,
                  MinWith);
}

VnScratchRender* VnScratch::RenderOf(int touch_id) {
  for (auto& r : mRenders)
    if (r->Tag == touch_id) return r.get();
  return nullptr;
}

Vec2 VnScratch::ScreenSize() const {
  const eng::Screen& s = GetRuntime().Service<eng::Screen>();
  return Vec2(static_cast<float>(s.Width()), static_cast<float>(s.Height()));
}

void VnScratch::SetIsEnable(bool enable) {
  mIsEnable = enable;
  if (eng::Collider* c = mBoxCollider.Get()) c->SetEnabled(enable);
  Clear();
}

void VnScratch::Clear() {
  for (auto& r : mRenders) r->Clear();
  for (auto& r : mHitScratchs) r->Clear();
  if (eng::ParticleEmitter* e = Effect.Get()) e->SetEmit(false);
}

void VnScratch::AddScratch(Vec2 start, Vec2 end) {
  AddScratch(start, end, 0.01f, 0.01f, kYellow, kYellow, kYellow, 0, 0.03f, 0.001f);
}

void VnScratch::AddScratch(Vec2 start, Vec2 end, float width, float forwardLength, eng::Color bottomColor,
                           eng::Color topColor, eng::Color midColor, float zvalue, float dieoutTime, float minWith) {
  VnScratchRender* free = nullptr;
  for (auto& r : mHitScratchs)
    if (r->IsFree()) {
      free = r.get();
      break;
    }
  if (free == nullptr) free = &NewRender(mHitScratchs);
  // A reused ribbon still has the look of its former stroke, so the values are set on every call.
  // OnPostRender does not refresh them for this pool.
  free->SetProperties(mMaterial.Get(), width, forwardLength, bottomColor, topColor, midColor, zvalue, dieoutTime,
                      minWith);
  free->AddScratch(start, end);
}

void VnScratch::MoveEffect(VnScratchRender& r, Vec2 screen, bool emit) {
  eng::ParticleEmitter* e = r.Effect.Get();
  if (e == nullptr) return;
  // Emission is switched before the camera is looked up, so without a UI camera the emitter still
  // obeys but stays where it is.
  e->SetEmit(emit);
  eng::UiCamera* ui = eng::UiCamera::Main(GetRuntime());
  eng::Camera* cam = ui ? ui->GetCamera() : nullptr;
  if (cam != nullptr) e->GetTransform().SetPosition(cam->ScreenToWorldPoint(eng::Vec3(screen.x, screen.y, 0)));
}

void VnScratch::OnDragStart() {
  if (!mIsEnable) return;
  OnScratchDragBegin.Invoke(this);
  VnScratchRender* free = nullptr;
  for (auto& r : mRenders)
    if (r->IsFree()) {
      free = r.get();
      break;
    }
  if (free == nullptr) {
    free = &NewRender(mRenders);
    ApplyValues(*free);
  }
  // The tag is the only link between finger and ribbon; RenderOf searches for it on every later
  // drag message.
  free->Tag = eng::UiSystem::Of(GetRuntime()).Touches().CurrentTouchId();
  free->Clear();
}

void VnScratch::OnDrag(Vec2 delta) {
  if (!mIsEnable) return;
  eng::TouchDispatcher& touches = eng::UiSystem::Of(GetRuntime()).Touches();
  const eng::TouchRecord* rec = touches.CurrentTouch();
  if (rec == nullptr) return;
  const Vec2 size = ScreenSize();
  if (size.x <= 0.0f || size.y <= 0.0f) return;
  const Vec2 pos = rec->pos;
  VnScratchRender* r = RenderOf(touches.CurrentTouchId());
  if (r != nullptr) r->AddNewPoint(pos / size);
  // A finger drag ends any following. This must come before MoveEffect, because it switches off
  // ribbon 0's emitter, which may belong to this very finger.
  Follow2DObject(nullptr);
  if (r != nullptr) MoveEffect(*r, pos, true);
  // A listener may destroy this component, so the Ref is tested before any member is used again.
  eng::Ref<VnScratch> self(this);
  OnScratchDragMoving.Invoke(this, delta / size);
  if (!self) return;
  eng::Object* target = HitTarget.Get();
  if (target == nullptr) return;
  eng::Camera* main = eng::Camera::Main(GetRuntime());
  // The swipe is sampled from the finger's previous position towards the current one, so a fast
  // move cannot jump over the target unnoticed between two messages.
  const Vec2 from = pos - delta;
  const float length = eng::Magnitude(delta);
  const Vec2 dir = eng::Normalize(delta);
  // Whole sample numbers: a float distance stops growing once the step is below its precision.
  const float last = std::floor(length) / kHitSampleStep;
  // A movement of 20 pixels gives last = 2.5 and three samples, at 0, 8 and 16 pixels. The
  // comparison comes before the cast because converting a float too large for int is undefined.
  const int samples = last < kMaxHitSamples ? static_cast<int>(last) + 1 : kMaxHitSamples;
  for (int i = 0; i < samples; ++i) {
    const Vec2 sample = from + dir * (static_cast<float>(i) * kHitSampleStep);
    if (YxUtilsHitTests::IsScreenPointHitGameObject(eng::Vec3(sample.x, sample.y, 0), target, main, true)) {
      OnTriggerHit.Invoke(delta / size, sample, target);
      // One hit is reported per message, and leaving here means no member is touched after the
      // listeners have run.
      return;
    }
  }
}

void VnScratch::OnDragEnd() {
  if (!mIsEnable) return;
  if (VnScratchRender* r = RenderOf(eng::UiSystem::Of(GetRuntime()).Touches().CurrentTouchId())) {
    r->IsUsed = false;
    // Clearing the tag keeps a later touch with the same id from finding this ribbon before it is
    // claimed again.
    r->Tag = VnScratchRender::kNoTag;
    if (eng::ParticleEmitter* e = r->Effect.Get()) e->SetEmit(false);
  }
  OnScratchDragEnd.Invoke(this);
}

// The offset is a fraction of the screen: 0.1 in x on a screen 1920 pixels wide shifts the point
// by 192 pixels. Without a follower or a UI camera the result is (0, 0).
Vec2 VnScratch::FollowPoint() const {
  eng::Object* follower = mFollow2DObject.Get();
  eng::UiCamera* ui = eng::UiCamera::Main(GetRuntime());
  eng::Camera* cam = ui ? ui->GetCamera() : nullptr;
  if (follower == nullptr || cam == nullptr) return Vec2(0.0f);
  const eng::Vec3 p = cam->WorldToScreenPoint(follower->GetTransform().Position());
  return Vec2(p.x, p.y) + mFollowOffset * ScreenSize();
}

void VnScratch::Follow2DObject(eng::Object* follower, Vec2 followOffsetInGL) {
  mFollow2DObject = follower;
  mFollowOffset = followOffsetInGL;
  // The follower is already stored, so OnPostRender takes it up once a ribbon exists.
  if (mRenders.empty()) return;
  VnScratchRender& r = *mRenders.front();
  if (follower == nullptr) {
    if (eng::ParticleEmitter* e = r.Effect.Get()) e->SetEmit(false);
    return;
  }
  MoveEffect(r, FollowPoint(), true);
}

void VnScratch::OnPostRender() {
  if (!mIsEnable) return;
  const Vec2 size = ScreenSize();
  // The size test guards the division below, which turns pixels into screen fractions.
  if (mFollow2DObject && !mRenders.empty() && size.x > 0.0f && size.y > 0.0f) {
    const Vec2 p = FollowPoint();
    mRenders.front()->AddNewPoint(p / size);
    MoveEffect(*mRenders.front(), p, true);
  }
  eng::Runtime& rt = GetRuntime();
  for (auto& r : mHitScratchs) r->Render(rt);
  for (auto& r : mRenders) {
    // The public fields are copied before each draw, so a change to width or colour shows at once
    // on existing finger ribbons.
    ApplyValues(*r);
    r->Render(rt);
  }
}
