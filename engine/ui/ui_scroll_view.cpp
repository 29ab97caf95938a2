/*
 * Scrolls content by moving the view's object, under a finger, by leftover momentum or by a
 * spring. Press stops running motion and arms dragging, Drag follows the current touch and builds
 * momentum, and after release OnFrame plays that momentum out. ConstrainOffset computes the
 * correction that brings content back within the panel, and RestrictWithinBounds applies it at
 * once or through a spring. UiDragScrollView forwards the press and drag events of its own object
 * to a scroll view.
 */
#include "engine/ui/ui_scroll_view.h"

#include <cmath>

#include "engine/ui/ui_springs.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_tools.h"

namespace eng {

void UiScrollView::Describe(TypeBuilder<UiScrollView>& b) {
  b.Field("movement", &UiScrollView::movement)
      .Field("dragEffect", &UiScrollView::drag_effect)
      .Field("restrictWithinPanel", &UiScrollView::restrict_within_panel)
      .Field("disableDragIfFits", &UiScrollView::disable_drag_if_fits)
      .Field("momentumAmount", &UiScrollView::momentum_amount)
      .Field("customMovement", &UiScrollView::custom_movement)
      .Method("Press", &UiScrollView::Press)
      .Method("ResetPosition", &UiScrollView::ResetPosition);
}

Bounds UiScrollView::GetBounds() const { return CalculateRelativeWidgetBounds(GetTransform(), GetObject(), false); }

bool UiScrollView::CanMoveHorizontally() const {
  return movement == ScrollMovement::Horizontal || movement == ScrollMovement::Unrestricted ||
         (movement == ScrollMovement::Custom && custom_movement.x != 0.0f);
}

bool UiScrollView::CanMoveVertically() const {
  return movement == ScrollMovement::Vertical || movement == ScrollMovement::Unrestricted ||
         (movement == ScrollMovement::Custom && custom_movement.y != 0.0f);
}

// Compares content with view size only; whether `movement` allows the axis is a separate question,
// answered by CanMoveHorizontally.
bool UiScrollView::ShouldMoveHorizontally() const {
  UiPanel* p = GetPanel();
  return p && GetBounds().Size().x > p->ViewSize().x;
}

bool UiScrollView::ShouldMoveVertically() const {
  UiPanel* p = GetPanel();
  return p && GetBounds().Size().y > p->ViewSize().y;
}

// Gives the move that would bring the content to its permitted place, without making it. Axes that
// may not move keep 0, as does the whole result without a panel.
Vec3 UiScrollView::ConstrainOffset() const {
  UiPanel* p = GetPanel();
  if (!p) return Vec3(0.0f);
  const Vec4 view = p->FinalClipRegion();
  const Bounds b = GetBounds();
  auto axis = [](float vmin, float vmax, float cmin, float cmax, bool fits_at_max) {
    // Longer content may not leave a gap at either end. In a view of 0 to 100, content at 20 to
    // 220 moves by -20, content at -150 to 50 moves by 50, and content at -50 to 150 stays.
    if (cmax - cmin > vmax - vmin) {
      if (cmin > vmin) return vmin - cmin;
      if (cmax < vmax) return vmax - cmax;
      return 0.0f;
    }
    // Content that fits sits at the start: the left edge, or the top edge.
    return fits_at_max ? vmax - cmax : vmin - cmin;
  };
  Vec3 offset(0.0f);
  if (CanMoveHorizontally())
    offset.x = axis(view.x - view.z * 0.5f, view.x + view.z * 0.5f, b.Min().x, b.Max().x, false);
  if (CanMoveVertically())
    offset.y = axis(view.y - view.w * 0.5f, view.y + view.w * 0.5f, b.Min().y, b.Max().y, true);
  return offset;
}

void UiScrollView::ResetPosition() {
  UiPanel* p = GetPanel();
  if (!p) return;
  // Spring and momentum are stopped first, or they would carry the content away from its start
  // again.
  DisableSpring();
  momentum_ = Vec3(0.0f);
  const Vec4 view = p->FinalClipRegion();
  const Bounds b = GetBounds();
  Vec3 offset(0.0f);
  // Aligns the content's left edge and top edge with the view's, whether or not the content fits.
  if (CanMoveHorizontally()) offset.x = (view.x - view.z * 0.5f) - b.Min().x;
  if (CanMoveVertically()) offset.y = (view.y + view.w * 0.5f) - b.Max().y;
  MoveRelative(offset);
}

void UiScrollView::MoveRelative(Vec3 offset) { MovePanelContent(GetObject(), offset); }

// Offsets apply to the local position, which is measured in the parent's space, so a world offset
// is converted there first. Without a parent the two spaces are the same.
void UiScrollView::MoveAbsolute(Vec3 world_offset) {
  Object* parent = GetObject().Parent();
  MoveRelative(parent ? parent->GetTransform().InverseTransformVector(world_offset) : world_offset);
}

// Returns whether a correction was needed. Those shorter than about 0.0001 units count as none,
// which keeps rounding from restarting the spring forever.
bool UiScrollView::RestrictWithinBounds(bool instant) {
  Vec3 c = ConstrainOffset();
  if (SqrMagnitude(c) < 1e-8f) return false;
  // Only a corrected axis loses its momentum, so content stopped at a side edge can still glide
  // vertically.
  if (c.x != 0.0f) momentum_.x = 0.0f;
  if (c.y != 0.0f) momentum_.y = 0.0f;
  if (instant) {
    // A spring still running would pull the content off the corrected place.
    DisableSpring();
    MoveRelative(c);
  } else {
    SpringPanel::Begin(&GetObject(), GetTransform().LocalPosition() + c, 13.0f);
  }
  return true;
}

void UiScrollView::DisableSpring() {
  if (auto* s = GetObject().GetComponent<SpringPanel>()) s->SetEnabled(false);
}

void UiScrollView::Press(bool pressed) {
  if (!Enabled() || !GetObject().ActiveInHierarchy()) return;
  if (pressed) {
    // Leaving before `pressed_` is set also makes the Drag calls that follow do nothing.
    if (disable_drag_if_fits && !ShouldMoveHorizontally() && !ShouldMoveVertically()) return;
    pressed_ = true;
    momentum_ = Vec3(0.0f);
    DisableSpring();
    return;
  }
  // Cleared before settling, as OnFrame plays momentum only while nothing is pressed. If a
  // correction was needed, the remaining momentum is dropped on both axes, so it does not work
  // against the spring.
  pressed_ = false;
  // Let go: it settles within the panel (springing, unless it has no drag effect).
  if (restrict_within_panel && GetPanel() && GetPanel()->Clips() && RestrictWithinBounds(drag_effect == DragEffect::None))
    momentum_ = Vec3(0.0f);
}

void UiScrollView::Drag() {
  if (!pressed_ || !Enabled()) return;
  TouchDispatcher& touches = UiSystem::Of(GetRuntime()).Touches();
  TouchRecord* touch = touches.CurrentTouch();
  UiCamera* ui = touches.CurrentCamera();
  Camera* cam = ui ? ui->GetCamera() : nullptr;
  if (!touch || !cam) return;
  // The finger's movement, taken into the world at the content's distance from the camera.
  float depth = cam->WorldToScreenPoint(GetTransform().Position()).z;
  // Both ends of the finger's step are projected at the same depth, so their difference is how far
  // the content must move to stay under the finger.
  Vec3 now = cam->ScreenToWorldPoint(Vec3(touch->pos, depth));
  Vec3 before = cam->ScreenToWorldPoint(Vec3(touch->pos - touch->delta, depth));
  Object* parent = GetObject().Parent();
  Vec3 d = parent ? parent->GetTransform().InverseTransformVector(now - before) : now - before;
  switch (movement) {
    case ScrollMovement::Horizontal: d = Vec3(d.x, 0, 0); break;
    case ScrollMovement::Vertical: d = Vec3(0, d.y, 0); break;
    case ScrollMovement::Unrestricted: d = Vec3(d.x, d.y, 0); break;
    // Custom movement scales each axis: a factor of 0 locks it, and a negative one reverses it.
    case ScrollMovement::Custom: d = Vec3(d.x * custom_movement.x, d.y * custom_movement.y, 0); break;
  }
  MoveRelative(d);
  // Averages the old momentum with the new step, smoothing uneven finger movement. With
  // `momentum_amount` at 35, steps of 10 from rest give 5, then 7.5, approaching 10.
  momentum_ = momentum_ * 0.5f + d * (0.5f * momentum_amount / 35.0f);
  // With the spring effect the content may be pulled past its edge until release; otherwise it is
  // held at once. This follows the momentum update so that the blocked axis ends with none.
  if (restrict_within_panel && drag_effect != DragEffect::MomentumAndSpring) RestrictWithinBounds(true);
}

void UiScrollView::OnFrame() {
  if (pressed_ || drag_effect == DragEffect::None || SqrMagnitude(momentum_) < 1e-8f) return;
  MoveRelative(momentum_);
  // Momentum is an offset per frame that fades with unscaled time, so a paused or slowed game
  // clock does not affect the fading. At 60 frames per second it keeps about 86 percent each
  // frame.
  momentum_ *= std::exp(-9.0f * GetRuntime().GetClock().UnscaledDeltaTime());
  // Tiny remainders are zeroed, so the early return above ends the motion.
  if (SqrMagnitude(momentum_) < 1e-8f) momentum_ = Vec3(0.0f);
  // The spring effect eases back from an overshoot; other effects stop at the edge immediately.
  if (restrict_within_panel && GetPanel() && GetPanel()->Clips())
    RestrictWithinBounds(drag_effect != DragEffect::MomentumAndSpring);
}

void UiDragScrollView::Describe(TypeBuilder<UiDragScrollView>& b) {
  b.Field("scrollView", &UiDragScrollView::scroll_view)
      .Method("OnPress", &UiDragScrollView::OnPress)
      .Method("OnDrag", &UiDragScrollView::OnDrag);
}

// An assigned view wins; otherwise the nearest ancestor's is used. The search starts at the
// parent, so a view on the same object is found only if assigned.
UiScrollView* UiDragScrollView::Target() {
  if (UiScrollView* s = scroll_view.Get()) return s;
  for (Object* o = GetObject().Parent(); o; o = o->Parent())
    if (auto* s = o->GetComponent<UiScrollView>()) return s;
  return nullptr;
}

void UiDragScrollView::OnPress(bool pressed) {
  if (!Enabled()) return;
  if (UiScrollView* s = Target()) s->Press(pressed);
}

// The delta is ignored because Drag reads the current touch itself.
void UiDragScrollView::OnDrag(Vec2 /*delta*/) {
  if (!Enabled()) return;
  if (UiScrollView* s = Target()) s->Drag();
}

}  // namespace eng
