#pragma once
// The rectangle of a canvas object, laid out against its parent's rectangle: anchors
// (fractions of the parent's rectangle), a pivot (fraction of its own), the anchored
// position (of the pivot from the anchors' reference point) and the size delta (its size
// beyond the anchors' span). It drives the object's local x and y; z stays. Setters lay
// the rectangle and the rectangles below it out at once; the canvas layout pass does it
// every frame as well. A move of the transform's x and y between two layouts (a position
// tween, a world placement, a shake) is taken over as the new anchored position.

#include <array>
#include <optional>

#include "engine/math/rect.h"
#include "engine/render/camera.h"

namespace eng {

enum class RectAxis { Horizontal = 0, Vertical = 1 };

class RectTransform : public Component {
  ENG_COMPONENT(RectTransform, Component)
 public:
  static void Describe(TypeBuilder<RectTransform>& b);

  Vec2 AnchorMin() const { return anchor_min_; }
  Vec2 AnchorMax() const { return anchor_max_; }
  Vec2 Pivot() const { return pivot_; }
  Vec2 AnchoredPosition() const { return anchored_position_; }
  Vec2 SizeDelta() const { return size_delta_; }
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetPivot(Vec2 v);
  void SetAnchoredPosition(Vec2 v);
  void SetSizeDelta(Vec2 v);
  // The lower-left and upper-right corners relative to the anchors.
  Vec2 OffsetMin() const { return anchored_position_ - size_delta_ * pivot_; }
  Vec2 OffsetMax() const { return anchored_position_ + size_delta_ * (Vec2(1.0f) - pivot_); }
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);
  // Sets the size along one axis, keeping the anchors.
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);

  // The rectangle in its own local space (the pivot at the origin).
  Rect GetRect() const;
  // The parent's rectangle (zero size without a parent rectangle).
  Rect ParentRect() const;
  RectTransform* Parent() const;
  // Corners bottom left, top left, top right, bottom right.
  std::array<Vec3, 4> GetLocalCorners() const;
  std::array<Vec3, 4> GetWorldCorners() const;

  // Lays this rectangle and those below it out.
  void Apply();
  // A canvas driving its own rectangle from the screen: anchors at the parent's corner, the
  // pivot in the middle, the given size; its position is the canvas's to set. No layout runs.
  void DriveByCanvas(Vec2 anchored_position, Vec2 size);

 private:
  void ApplySelf();
  Vec2 anchor_min_{0.5f, 0.5f};
  Vec2 anchor_max_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchored_position_{0.0f};
  Vec2 size_delta_{100.0f, 100.0f};
  bool driven_ = false;
  std::optional<Vec2> applied_;  // the local x and y the last layout wrote
};

// The world point where the ray through `screen` meets the rectangle's plane (`camera`
// none: a screen-space overlay, where world units are pixels); none when it runs parallel.
std::optional<Vec3> ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screen, const Camera* camera);
// The same point in the rectangle's local space (x, y).
std::optional<Vec2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen, const Camera* camera);
bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screen, const Camera* camera);

}  // namespace eng
