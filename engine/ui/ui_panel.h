#pragma once
// Panels group widgets for drawing: a depth that orders them against other panels, an
// alpha that multiplies their widgets', and an optional clip region (in the panel's local
// space) outside which its widgets are neither drawn nor touchable. Scroll views move a
// panel's object and shift its clip offset the other way, so the region stays on screen.

#include <array>

#include "engine/core/runtime.h"
#include "engine/math/rect.h"

namespace eng {

enum class UiClipping { None = 0, Clip = 1, SoftClip = 2 };
enum class RenderQueueMode { Automatic = 0, StartAt = 1, Explicit = 2 };

class UiPanel : public Component {
  ENG_COMPONENT(UiPanel, Component)
 public:
  static void Describe(TypeBuilder<UiPanel>& b);

  float Alpha() const { return alpha_; }
  void SetAlpha(float alpha) { alpha_ = alpha; }
  // Alpha times the alphas of the panels above it.
  float FinalAlpha() const;
  int Depth() const { return depth_; }
  void SetDepth(int depth) { depth_ = depth; }

  UiClipping clipping = UiClipping::None;
  Vec4 base_clip_region{0, 0, 300, 200};  // centre x, y and size x, y in local units
  Vec2 clip_offset{0.0f};
  Vec2 clip_softness{4.0f, 4.0f};
  RenderQueueMode render_queue = RenderQueueMode::Automatic;
  int start_render_queue = 3000;

  bool Clips() const { return clipping != UiClipping::None; }
  // The visible region (centre x, y, size x, y) in local units: the clip region moved by
  // the clip offset, or, without clipping, what its UI camera sees.
  Vec4 FinalClipRegion() const;
  Vec2 ViewSize() const;
  // Corners of the final region: bottom left, top left, top right, bottom right.
  std::array<Vec3, 4> WorldCorners() const;
  // Whether a world point lies inside the clip regions of this panel and the panels above.
  bool IsVisible(Vec3 world_point) const;
  UiPanel* ParentPanel() const;

  // The nearest panel on the object or above it.
  static UiPanel* Above(const Object* object);

 private:
  float alpha_ = 1.0f;
  int depth_ = 0;
};

}  // namespace eng
