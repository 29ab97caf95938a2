/*
 * Polls the first touch each frame and turns it into a touch-begin or click message for
 * EventTarget. CheckTouchBegin decides whether the touch started on the interface and which scene
 * object lay under it; CheckClick relies on both, so it has to run second. The static Current is
 * filled just before a send and cleared after it, so receivers must read it during delivery.
 */
#include "widgets/yx_touch_event_delegate.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_touch_dispatch.h"

void YxTouchEventDelegate::Describe(eng::TypeBuilder<YxTouchEventDelegate>& b) {
  b.Field("EventTarget", &YxTouchEventDelegate::EventTarget)
      .Field("OnScreenClickMethod", &YxTouchEventDelegate::OnScreenClickMethod)
      .Field("OnScreenTouchBeginMethod", &YxTouchEventDelegate::OnScreenTouchBeginMethod);
}

void YxTouchEventDelegate::OnFrame() {
  CheckTouchBegin();
  CheckClick();
}

void YxTouchEventDelegate::CheckTouchBegin() {
  const eng::Input& input = GetRuntime().Service<eng::Input>();
  if (input.TouchCount() == 0) return;
  const eng::Touch& touch = input.GetTouch(0);
  if (touch.phase != eng::TouchPhase::Began) return;
  m_touchBeginHitGui = true;
  // Writes straight into Current, and leaves it null when the touch is on the interface.
  if (!GetHit3DGameObject(touch.position, Current)) return;
  m_touchBeginHitGui = false;
  m_touchBeginHit3DGameObject = Current;
  Send(OnScreenTouchBeginMethod);
  Current = nullptr;
}

void YxTouchEventDelegate::CheckClick() {
  if (m_touchBeginHitGui || !EventTarget || OnScreenClickMethod.empty()) return;
  const eng::Input& input = GetRuntime().Service<eng::Input>();
  // A second finger on the screen at the moment of lifting means no click.
  if (input.TouchCount() != 1) return;
  const eng::Touch& touch = input.GetTouch(0);
  const double now = GetRuntime().GetClock().RealTimeExact();
  if (touch.phase == eng::TouchPhase::Began) {
    m_touchBeganPos = touch.position;
    m_touchBeginTime = now;
    return;
  }
  if (touch.phase != eng::TouchPhase::Ended) return;
  const eng::Vec2 moved = touch.position - m_touchBeganPos;
  // Each axis is tested alone: a move of (15, 15) still counts as a click, (16, 0) does not.
  if (std::abs(moved.x) > CLICK_MAX_PIXEL || std::abs(moved.y) > CLICK_MAX_PIXEL) return;
  // A hair of tolerance so that a press of exactly the limit, summed from frame times, counts.
  if (now - m_touchBeginTime > CLICK_MAX_TIME + 1e-6) return;
  // The object is the one found when the touch began, not whatever lies under the finger as it
  // lifts.
  Current = m_touchBeginHit3DGameObject;
  Send(OnScreenClickMethod);
  Current = nullptr;
}

bool YxTouchEventDelegate::GetHit3DGameObject(eng::Vec2 position, eng::Ref<eng::Object>& hit) {
  hit = nullptr;
  eng::Runtime& rt = GetRuntime();
  // Widget colliders live in the toolkit, not in the physics world: ask the toolkit's ray.
  if (eng::UiCamera* ui = eng::UiCamera::Main(rt))
    if (eng::UiSystem::Of(rt).Touches().Raycast(*ui, position)) return false;
  eng::PhysicsWorld& physics = eng::PhysicsWorld::Of(rt);
  auto* own = GetObject().GetComponent<eng::Camera>();
  // Still true without a camera: the point is off the interface, there is just no object to name.
  if (!own) return true;
  if (auto h = physics.Raycast(own->ScreenPointToRay(position))) hit = h->object;
  return true;
}

void YxTouchEventDelegate::Send(const std::string& method) {
  if (eng::Object* target = EventTarget.Get(); target && !method.empty()) GetRuntime().SendMessage(target, method);
}
