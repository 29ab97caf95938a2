#pragma once
// Keeps its object at one side (or corner, or the centre) of what a UI camera shows,
// moved by a pixel offset: the nine "Screen_" + side objects under "UI Root" carry one.
// It places itself when enabled and in every layout pass (only once per enable with
// `run_only_once`); its distance from the camera is kept.

#include "engine/render/camera.h"
#include "engine/ui/ui_enums.h"

namespace eng {

class UiAnchor : public Component {
  ENG_COMPONENT(UiAnchor, Component)
 public:
  static void Describe(TypeBuilder<UiAnchor>& b);

  AnchorSide side = AnchorSide::Center;
  Vec2 pixel_offset{0.0f};     // pixels, added on screen
  Vec2 relative_offset{0.0f};  // fractions of the camera's view, added on screen
  bool run_only_once = false;
  // The camera to follow; none: the UI camera that shows the object's layer.
  Ref<Camera> ui_camera;

  Vec2 PixelOffset() const { return pixel_offset; }
  void SetPixelOffset(Vec2 offset) { pixel_offset = offset; }
  // The pivot a widget docked here would use.
  Pivot MatchingPivot() const { return PivotOfSide(side); }

  // Places the object now; false when no camera shows it.
  bool Apply();
  // The layout pass's call: applies unless a run-once anchor has applied since its enable.
  void LayoutStep();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool applied_ = false;
};

}  // namespace eng
