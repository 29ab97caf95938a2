/*
 * Feeds finger movement to a carousel as points on its drag plane. A touch stores its start point
 * and time, each move shifts the carousel by the distance from the previous point, and the release
 * passes the whole travel and its quickness to RunSpring. Every handler gives up the touch when
 * the carousel may not scroll.
 */
#include "widgets/trays/scroll_drag.h"

#include "engine/core/object.h"
#include "widgets/gui_event_delegate.h"
#include "widgets/trays/carousel_touches.h"
#include "widgets/trays/scroll_view_3d.h"

void ScrollDrag::Describe(eng::TypeBuilder<ScrollDrag>& b) { b.Field("scroll", &ScrollDrag::scroll); }

void ScrollDrag::OnStart() { guiEvent = eng::Ref<GuiEventDelegate>(BindCarouselTouches(this)); }

void ScrollDrag::RemoveEventFocus() {
  if (guiEvent) guiEvent->RemoveEventFocus();
}

void ScrollDrag::OnTouchBegin(GuiEventDelegate*) {
  if (!scroll) return;
  if (!scroll->canScroll) {
    RemoveEventFocus();
    return;
  }
  if (scroll->touchEvent) scroll->touchEvent();
  // Both fields hold points, not speeds: speed follows the finger, startSpeed stays at the press.
  // For points 2, 5 and 9 along one axis the steps are 3 and 4, and the release reports 7.
  speed = startSpeed = scroll->CalcHitPosByScreenRayToGround();
  scroll->DisableSpring();
  currentTime = GetRuntime().GetClock().RealTimeSinceStartup();
}

void ScrollDrag::OnMoving(GuiEventDelegate*) {
  if (!scroll) return;
  if (!scroll->canScroll) {
    RemoveEventFocus();
    return;
  }
  const eng::Vec3 point = scroll->CalcHitPosByScreenRayToGround();
  eng::Vec3 step = point - speed;
  scroll->DealSide(step);
  eng::Transform& t = scroll->GetTransform();
  t.SetPosition(t.Position() + step);
  speed = point;
  scroll->DisableSpring();
}

void ScrollDrag::OnTouchEnd(GuiEventDelegate*) {
  if (!scroll) return;
  if (!scroll->canScroll) {
    RemoveEventFocus();
    return;
  }
  const eng::Vec3 delta = scroll->CalcHitPosByScreenRayToGround() - startSpeed;
  const bool quick = GetRuntime().GetClock().RealTimeSinceStartup() - currentTime < ScrollView3D::kQuickRelease;
  scroll->RunSpring(delta, quick);
}
