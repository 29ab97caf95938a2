#pragma once
// A scroll view on a clipping panel's object: touches forwarded by drag-scroll forwarders
// (Press, Drag) move the panel's content, which keeps moving with momentum after a
// release and, when restricted, springs back within the panel. Moving the content moves
// the panel's object and shifts its clip offset the other way (the clip stays on screen).

#include "engine/math/bounds.h"
#include "engine/ui/ui_panel.h"

namespace eng {

enum class ScrollMovement { Horizontal = 0, Vertical = 1, Unrestricted = 2, Custom = 3 };
enum class DragEffect { None = 0, Momentum = 1, MomentumAndSpring = 2 };

class UiScrollView : public Component {
  ENG_COMPONENT(UiScrollView, Component)
 public:
  static void Describe(TypeBuilder<UiScrollView>& b);

  ScrollMovement movement = ScrollMovement::Horizontal;
  DragEffect drag_effect = DragEffect::MomentumAndSpring;
  bool restrict_within_panel = true;
  bool disable_drag_if_fits = false;
  float momentum_amount = 35.0f;
  Vec2 custom_movement{1.0f, 0.0f};

  UiPanel* GetPanel() const { return GetObject().GetComponent<UiPanel>(); }
  // The bounds of its active widgets in the panel's space.
  Bounds GetBounds() const;
  bool CanMoveHorizontally() const;
  bool CanMoveVertically() const;
  // Whether the content is larger than the panel's view on that axis.
  bool ShouldMoveHorizontally() const;
  bool ShouldMoveVertically() const;
  bool IsPressed() const { return pressed_; }
  Vec3 CurrentMomentum() const { return momentum_; }

  // Puts the content at its start: its left edge (horizontal) and top edge (vertical) on
  // the panel's.
  void ResetPosition();
  // Moves the content by a local offset.
  void MoveRelative(Vec3 offset);
  // Moves the content by a world-space offset.
  void MoveAbsolute(Vec3 world_offset);
  // Brings content that left the panel back: content larger than the view fills it,
  // smaller content sits at its start. At once, or with a panel spring. False when it was
  // already within bounds.
  bool RestrictWithinBounds(bool instant);
  void DisableSpring();

  // Touch input, normally from drag-scroll forwarders during the toolkit's delivery.
  void Press(bool pressed);
  void Drag();

 protected:
  void OnFrame() override;

 private:
  Vec3 ConstrainOffset() const;
  bool pressed_ = false;
  Vec3 momentum_{0.0f};
};

// Passes the press and drag of its object's touches on to a scroll view; while disabled
// it passes nothing. Without a scroll view set, it uses the nearest one above it.
class UiDragScrollView : public Component {
  ENG_COMPONENT(UiDragScrollView, Component)
 public:
  static void Describe(TypeBuilder<UiDragScrollView>& b);

  Ref<UiScrollView> scroll_view;

  void OnPress(bool pressed);
  void OnDrag(Vec2 delta);

 private:
  UiScrollView* Target();
};

}  // namespace eng
