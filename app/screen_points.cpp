/*
 * Finds an object's place on the screen from the first fitting component it has. Both lookups try
 * widget collider, widget and rect in that order, and the first one present decides, even if its
 * camera is missing. After those, ScreenRectOf needs a 3D collider, while ScreenPointOf settles
 * for the object's position. Widgets go through the UI camera of their layer, rects are already in
 * pixels, and the rest goes through the main camera.
 */
#include "app/screen_points.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/canvas/rect_transform.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_widget.h"

namespace tiara {
namespace {

// The mean of the corners is the middle of the rectangle even when it is rotated or its pivot is
// off centre.
eng::Vec3 Centre(const std::array<eng::Vec3, 4>& corners) {
  return (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
}

std::optional<eng::Vec2> Through(eng::Camera* camera, eng::Vec3 world) {
  if (!camera) return std::nullopt;
  eng::Vec3 s = camera->WorldToScreenPoint(world);
  return eng::Vec2(s.x, s.y);
}

// The rectangle around the points, each seen on the screen through `to_screen`; none when
// it has no area.
template <class ToScreen>
std::optional<eng::Rect> Around(const std::vector<eng::Vec3>& world, ToScreen to_screen) {
  // Starts inside out so that the first point sets both corners. With no points it stays so and
  // fails the area test.
  eng::Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const eng::Vec3& p : world) {
    const eng::Vec3 s = to_screen(p);
    lo = eng::Vec2(std::min(lo.x, s.x), std::min(lo.y, s.y));
    hi = eng::Vec2(std::max(hi.x, s.x), std::max(hi.y, s.y));
  }
  // A shape seen edge-on or scaled flat has no area, though ScreenPointOf may still give a point
  // for it.
  if (!(hi.x > lo.x) || !(hi.y > lo.y)) return std::nullopt;
  return eng::Rect::FromMinMax(lo.x, lo.y, hi.x, hi.y);
}

std::optional<eng::Rect> AroundThrough(eng::Camera* camera, const std::vector<eng::Vec3>& world) {
  if (!camera) return std::nullopt;
  return Around(world, [camera](eng::Vec3 p) { return camera->WorldToScreenPoint(p); });
}

}  // namespace

std::optional<eng::Rect> ScreenRectOf(eng::Object& object) {
  eng::Runtime& rt = object.GetRuntime();
  eng::UiCamera* ui = eng::UiCamera::ForLayer(rt, object.Layer());
  // May be null; the helpers then return none. The rect and 3D collider branches do not use it.
  eng::Camera* ui_camera = ui ? ui->GetCamera() : nullptr;
  const eng::Transform& t = object.GetTransform();
  if (auto* collider = object.GetComponent<eng::UiCollider>()) {
    // Corners are built in local space and then transformed, so rotation and scale count. A centre
    // of (10, 0) and a size of 40 by 20 span (-10, -10) to (30, 10).
    const eng::Vec3 h = collider->size * 0.5f;
    const eng::Vec3 c = collider->center;
    return AroundThrough(ui_camera, {t.TransformPoint(c + eng::Vec3(-h.x, -h.y, 0)), t.TransformPoint(c + eng::Vec3(h.x, -h.y, 0)),
                                     t.TransformPoint(c + eng::Vec3(h.x, h.y, 0)), t.TransformPoint(c + eng::Vec3(-h.x, h.y, 0))});
  }
  if (auto* widget = object.GetComponent<eng::UiWidget>()) {
    const auto corners = widget->WorldCorners();
    return AroundThrough(ui_camera, {corners.begin(), corners.end()});
  }
  if (auto* rect = object.GetComponent<eng::RectTransform>()) {
    const auto corners = rect->GetWorldCorners();  // screen-space canvases place rects in pixels
    return Around({corners.begin(), corners.end()}, [](eng::Vec3 p) { return p; });
  }
  if (auto* collider = object.GetComponent<eng::Collider>()) {
    const eng::Bounds b = collider->GetBounds();
    std::vector<eng::Vec3> corners;
    // The bits of i choose the signs: 5 is binary 101, so +x, -y, +z. All eight corners are
    // needed, as any may be outermost on the screen.
    for (int i = 0; i < 8; ++i)
      corners.push_back(b.center + eng::Vec3(i & 1 ? b.extents.x : -b.extents.x, i & 2 ? b.extents.y : -b.extents.y,
                                             i & 4 ? b.extents.z : -b.extents.z));
    return AroundThrough(eng::Camera::Main(rt), corners);
  }
  return std::nullopt;
}

// Keep the order of components as in ScreenRectOf, or a tap and a sweep could aim at different
// parts of one object.
std::optional<eng::Vec2> ScreenPointOf(eng::Object& object) {
  eng::Runtime& rt = object.GetRuntime();
  eng::UiCamera* ui = eng::UiCamera::ForLayer(rt, object.Layer());
  eng::Camera* ui_camera = ui ? ui->GetCamera() : nullptr;
  if (auto* collider = object.GetComponent<eng::UiCollider>())
    return Through(ui_camera, object.GetTransform().TransformPoint(collider->center));
  if (auto* widget = object.GetComponent<eng::UiWidget>()) return Through(ui_camera, Centre(widget->WorldCorners()));
  if (auto* rect = object.GetComponent<eng::RectTransform>()) {
    eng::Vec3 c = Centre(rect->GetWorldCorners());  // screen-space canvases place rects in pixels
    return eng::Vec2(c.x, c.y);
  }
  return Through(eng::Camera::Main(rt), object.GetTransform().Position());
}

}  // namespace tiara
