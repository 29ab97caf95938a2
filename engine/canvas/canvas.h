#pragma once
// Canvases: the roots of the canvas-style UI. A screen-space overlay canvas spans the
// screen with world units in pixels (its rectangle is the screen divided by its scaler's
// factor, scaled back up by it, so world corners are pixel positions); a screen-space
// camera canvas stands at `plane_distance` in front of its camera, filling its view; a
// world-space canvas is placed by its transform. Nested canvases draw with their parent
// unless they override the sorting.

#include "engine/canvas/rect_transform.h"

namespace eng {

enum class CanvasRenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
  ENG_COMPONENT(Canvas, Component)
 public:
  static void Describe(TypeBuilder<Canvas>& b);

  CanvasRenderMode render_mode = CanvasRenderMode::ScreenSpaceOverlay;
  Ref<Camera> world_camera;
  float plane_distance = 100.0f;
  bool override_sorting = false;
  int sorting_order = 0;

  bool IsRootCanvas() const { return ParentCanvas() == nullptr; }
  Canvas* ParentCanvas() const;
  Canvas* RootCanvas();
  // The order it draws at: its own when it is a root or overrides the sorting, else its parent's.
  int EffectiveSortingOrder() const;
  // Pixels per canvas unit (from its scaler; 1 without one).
  float ScaleFactor() const;
  // The camera events and conversions go through: none for overlays.
  Camera* EventCamera() const;

  // Places a root canvas for the current screen and lays its rectangles out.
  void UpdateLayout();

  // The canvas an object draws in: the nearest one on it or above it.
  static Canvas* Of(const Object* object);
  // Whether the object belongs to a canvas: it has a rectangle and a canvas at or above it.
  static bool IsCanvasObject(const Object* object);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

enum class CanvasScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

// Scales its canvas: a constant factor, or with the screen against a reference resolution,
// matching the width (0), the height (1) or a blend of the two in log space.
class CanvasScaler : public Component {
  ENG_COMPONENT(CanvasScaler, Component)
 public:
  static void Describe(TypeBuilder<CanvasScaler>& b);

  CanvasScaleMode ui_scale_mode = CanvasScaleMode::ConstantPixelSize;
  float scale_factor = 1.0f;
  Vec2 reference_resolution{800.0f, 600.0f};
  float match_width_or_height = 0.0f;
  float reference_pixels_per_unit = 100.0f;

  // The factor for a screen of that size.
  float ScaleFactorFor(Vec2 screen) const;
};

}  // namespace eng
