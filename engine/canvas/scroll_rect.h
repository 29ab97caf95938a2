#pragma once
// A scroll rectangle: its own drag handling moves the content rectangle inside the
// viewport (its own rectangle when none is set) along the enabled axes. Unrestricted
// content goes anywhere; elastic content may be pulled past the edges, with resistance, and
// returns when let go; clamped content stops at the edges. Let go, it glides on with
// inertia. Derived components may replace any of the drag handlers, the step after each
// frame and the callback after each layout pass.

#include <functional>
#include <vector>

#include "engine/canvas/event_handlers.h"
#include "engine/canvas/rect_transform.h"

namespace eng {

enum class ScrollMovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public Component,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler {
  ENG_COMPONENT(ScrollRect, Component)
 public:
  static void Describe(TypeBuilder<ScrollRect>& b);

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  ScrollMovementType movement_type = ScrollMovementType::Elastic;
  float elasticity = 0.1f;         // seconds to settle back, roughly
  bool inertia = true;
  float deceleration_rate = 0.135f;  // velocity kept after one second
  Vec2 velocity{0.0f};             // canvas units per second
  std::vector<std::function<void(Vec2)>> on_value_changed;  // with the normalised position

  bool Dragging() const { return dragging_; }
  // 0..1 per axis: 0 shows the content's left (bottom) end, 1 its right (top) end.
  Vec2 NormalizedPosition();
  void SetNormalizedPosition(Vec2 position);
  void StopMovement() { velocity = Vec2(0.0f); }
  RectTransform* ViewRect() const;

  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  // After each layout pass of the canvas layer.
  virtual void OnPostLayout() {}
  // The glide, the return of elastic content and the change notification, after each frame.
  virtual void LateStep();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnAfterFrame() override { LateStep(); }
  // Content and view extents in the view's local space (content smaller than the view is
  // counted as the view's size, around its pivot).
  void UpdateBounds();
  // How far the content must move (after moving by `delta`) to stay within the view.
  Vec2 CalculateOffset(Vec2 delta) const;
  void SetContentAnchoredPosition(Vec2 position);

  Rect view_bounds_;
  Rect content_bounds_;

 private:
  bool dragging_ = false;
  Vec2 pointer_start_{0.0f};
  Vec2 content_start_{0.0f};
  Vec2 previous_position_{0.0f};
  bool has_previous_ = false;
};

}  // namespace eng
