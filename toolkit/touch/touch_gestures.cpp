/*
 * Reduces a frame's touches to one gesture and tests whether a point lies over the interface. Both
 * functions keep no state: what happened in earlier frames is left to GestureBar and to the
 * callers.
 */
#include "toolkit/touch/touch_gestures.h"

#include "engine/math/vector.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_system.h"

namespace {

bool Ending(const eng::Touch& t) {
  return t.phase == eng::TouchPhase::Ended || t.phase == eng::TouchPhase::Canceled;
}

// Each axis is divided by its own size. On 1000 x 500 pixels, (200, 100) and (500, 300) become
// (0.2, 0.2) and (0.5, 0.6), a distance of 0.5.
float ViewportDistance(eng::Vec2 a, eng::Vec2 b, const eng::Camera* camera) {
  if (camera == nullptr) return 0;
  const float w = static_cast<float>(camera->PixelWidth());
  const float h = static_cast<float>(camera->PixelHeight());
  if (w <= 0.0f || h <= 0.0f) return 0;
  return eng::Magnitude(eng::Vec2(a.x / w, a.y / h) - eng::Vec2(b.x / w, b.y / h));
}

}  // namespace

TouchGesture ClassifyTouches(const std::vector<eng::Touch>& touches, const eng::Camera* camera) {
  using Kind = TouchGesture::Kind;
  TouchGesture g;
  if (touches.size() == 1) {
    const eng::Touch& t = touches[0];
    g.position = t.position;
    // A resting finger matches no branch: the kind stays None although the position is filled in.
    if (t.phase == eng::TouchPhase::Began) g.kind = Kind::SingleBegin;
    else if (t.phase == eng::TouchPhase::Moved) g.kind = Kind::SingleMove;
    else if (Ending(t)) g.kind = Kind::SingleEnd;
    return g;
  }
  if (touches.size() != 2) return g;
  const eng::Touch& t0 = touches[0];
  const eng::Touch& t1 = touches[1];
  if (Ending(t0) || Ending(t1)) {
    g.kind = Kind::DoubleEnd;
    // If both fingers end in the same frame, the second one's position is reported.
    g.position = Ending(t0) ? t1.position : t0.position;
    return g;
  }
  g.position = (t0.position + t1.position) * 0.5f;
  g.distance = ViewportDistance(t0.position, t1.position, camera);
  // Began wins over Moved, so a second finger landing during a drag first gives a begin with a
  // starting distance.
  if (t0.phase == eng::TouchPhase::Began || t1.phase == eng::TouchPhase::Began) g.kind = Kind::DoubleBegin;
  else if (t0.phase == eng::TouchPhase::Moved || t1.phase == eng::TouchPhase::Moved) g.kind = Kind::DoubleMove;
  return g;
}

bool IsOverInterface(eng::Runtime& rt, eng::Vec2 screen) {
  eng::UiCamera* ui = eng::UiCamera::Main(rt);
  if (ui == nullptr) return false;
  return eng::UiSystem::Of(rt).Touches().Raycast(*ui, screen).has_value();
}
