#include "app/screen_points.h"

#include "engine/canvas/rect_transform.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_widget.h"

namespace tiara {
namespace {

eng::Vec3 Centre(const std::array<eng::Vec3, 4>& corners) {
  return (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
}

std::optional<eng::Vec2> Through(eng::Camera* camera, eng::Vec3 world) {
  if (!camera) return std::nullopt;
  eng::Vec3 s = camera->WorldToScreenPoint(world);
  return eng::Vec2(s.x, s.y);
}

}  // namespace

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
