/*
 * Places a root canvas over the screen or its camera's view and answers questions about nesting by
 * walking up the parents. Scale factor and event camera come from the topmost canvas, so those
 * settings on nested ones are not used. UpdateLayout runs on enabling and again in the canvas
 * system's layout pass; it drives the rectangle and transform of a screen-space root first, then
 * applies the rectangle.
 */
#include "engine/canvas/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/canvas_system.h"
#include "engine/render/screen.h"

namespace eng {

void Canvas::Describe(TypeBuilder<Canvas>& b) {
  b.Field("renderMode", &Canvas::render_mode)
      .Field("worldCamera", &Canvas::world_camera)
      .Field("planeDistance", &Canvas::plane_distance)
      .Field("overrideSorting", &Canvas::override_sorting)
      .Field("sortingOrder", &Canvas::sorting_order);
}

Canvas* Canvas::ParentCanvas() const {
  Object* p = GetObject().Parent();
  return p ? Of(p) : nullptr;
}

Canvas* Canvas::RootCanvas() {
  Canvas* c = this;
  while (Canvas* p = c->ParentCanvas()) c = p;
  return c;
}

int Canvas::EffectiveSortingOrder() const {
  Canvas* parent = ParentCanvas();
  return (!parent || override_sorting) ? sorting_order : parent->EffectiveSortingOrder();
}

float Canvas::ScaleFactor() const {
  const Canvas* root = this;
  while (Canvas* p = root->ParentCanvas()) root = p;
  auto* scaler = root->GetObject().GetComponent<CanvasScaler>();
  if (!scaler) return 1.0f;
  const Screen& s = GetRuntime().Service<Screen>();
  return scaler->ScaleFactorFor(Vec2(float(s.Width()), float(s.Height())));
}

// A screen-space camera canvas with no camera gives null as an overlay does, and UpdateLayout then
// places it like one. Only a world-space canvas falls back to the main camera.
Camera* Canvas::EventCamera() const {
  const Canvas* root = this;
  while (Canvas* p = root->ParentCanvas()) root = p;
  if (root->render_mode == CanvasRenderMode::ScreenSpaceOverlay) return nullptr;
  if (Camera* c = root->world_camera.Get()) return c;
  return root->render_mode == CanvasRenderMode::WorldSpace ? Camera::Main(GetRuntime()) : nullptr;
}

void Canvas::UpdateLayout() {
  auto* rect = GetObject().GetComponent<RectTransform>();
  if (!rect) return;
  if (IsRootCanvas() && render_mode != CanvasRenderMode::WorldSpace) {
    const Screen& screen = GetRuntime().Service<Screen>();
    Vec2 pixels(float(screen.Width()), float(screen.Height()));
    Camera* cam = render_mode == CanvasRenderMode::ScreenSpaceCamera ? world_camera.Get() : nullptr;
    if (cam) pixels = Vec2(float(cam->PixelWidth()), float(cam->PixelHeight()));
    // The floor keeps a zero or negative scale factor from breaking the division below.
    const float k = std::max(ScaleFactor(), 1e-6f);
    // The size is in canvas units: a 1600 by 1200 overlay with k = 2 gets 800 by 600, and the
    // scale of 2 set below brings it back to 1600 by 1200 in the world.
    rect->DriveByCanvas(pixels * 0.5f, pixels / k);
    Transform& t = GetTransform();
    if (cam) {
      // Fill the camera's view at the plane distance: one canvas unit spans k pixels there.
      Vec2 middle(cam->ViewportToScreenPoint(Vec3(0.5f, 0.5f, 0.0f)));
      Vec3 centre = cam->ScreenToWorldPoint(Vec3(middle, plane_distance));
      // A point one pixel to the right at the same depth, so its distance from the centre is the
      // world size of a pixel. If that is 0.01 and k is 2, the canvas scale is 0.02.
      Vec3 beside = cam->ScreenToWorldPoint(Vec3(middle + Vec2(1.0f, 0.0f), plane_distance));
      t.SetPosition(centre);
      t.SetRotation(cam->GetTransform().Rotation());
      t.SetLocalScale(Vec3(Magnitude(beside - centre) * k));
    } else {
      Object* parent = GetObject().Parent();
      t.SetPosition(Vec3(pixels * 0.5f, 0.0f));
      t.SetRotation(QuatIdentity());
      // Dividing by the parent's world scale makes the canvas's own come out as k: under a parent
      // scaled by 4, k = 2 needs a local 0.5. A zero parent axis gives 0 instead of a division by
      // zero.
      Vec3 parent_scale = parent ? parent->GetTransform().LossyScale() : Vec3(1.0f);
      auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
      t.SetLocalScale(Vec3(div(k, parent_scale.x), div(k, parent_scale.y), div(k, parent_scale.z)));
    }
  }
  rect->Apply();
}

Canvas* Canvas::Of(const Object* object) {
  for (const Object* o = object; o; o = o->Parent())
    if (auto* c = o->GetComponent<Canvas>()) return c;
  return nullptr;
}

bool Canvas::IsCanvasObject(const Object* object) {
  return object && object->GetComponent<RectTransform>() && Of(object);
}

void Canvas::OnEnable() {
  CanvasSystem::Of(GetRuntime()).Add(this);
  UpdateLayout();
}

void Canvas::OnDisable() {
  if (CanvasSystem* s = CanvasSystem::Find(GetRuntime())) s->Remove(this);
}

void CanvasScaler::Describe(TypeBuilder<CanvasScaler>& b) {
  b.Field("uiScaleMode", &CanvasScaler::ui_scale_mode)
      .Field("scaleFactor", &CanvasScaler::scale_factor)
      .Field("referenceResolution", &CanvasScaler::reference_resolution)
      .Field("matchWidthOrHeight", &CanvasScaler::match_width_or_height)
      .Field("referencePixelsPerUnit", &CanvasScaler::reference_pixels_per_unit);
}

float CanvasScaler::ScaleFactorFor(Vec2 screen) const {
  if (ui_scale_mode == CanvasScaleMode::ConstantPixelSize) return scale_factor;
  if (reference_resolution.x <= 0.0f || reference_resolution.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
    return 1.0f;
  float m = std::clamp(match_width_or_height, 0.0f, 1.0f);
  float log_w = std::log2(screen.x / reference_resolution.x);
  float log_h = std::log2(screen.y / reference_resolution.y);
  // In log space opposite deviations cancel: 1600 by 300 against 800 by 600 gives logs of 1 and
  // -1, so a match of 0.5 yields a factor of 1, where averaging the ratios 2 and 0.5 would give
  // 1.25.
  return std::exp2(log_w + (log_h - log_w) * m);
}

}  // namespace eng
