/*
 * Tells a tap from a drag on a carousel entry: a press clears the flag, a drag step sets it, and a
 * release with it still clear passes the entry's index to clickEvent.
 */
#include "widgets/trays/scroll_item_3d.h"

#include "engine/core/object.h"
#include "widgets/gui_event_delegate.h"
#include "widgets/trays/carousel_touches.h"
#include "widgets/trays/scroll_view_3d.h"

void ScrollItem3D::Describe(eng::TypeBuilder<ScrollItem3D>& b) { b.Field("index", &ScrollItem3D::index); }

void ScrollItem3D::OnStart() { guiEvent = eng::Ref<GuiEventDelegate>(BindCarouselTouches(this)); }

void ScrollItem3D::OnTouchBegin(GuiEventDelegate*) { moved = false; }
void ScrollItem3D::OnMoving(GuiEventDelegate*) { moved = true; }

void ScrollItem3D::OnTouchEnd(GuiEventDelegate*) {
  if (!moved && scrollView && scrollView->clickEvent) scrollView->clickEvent(index);
}
