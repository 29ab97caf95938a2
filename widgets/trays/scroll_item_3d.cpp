#include "widgets/trays/scroll_item_3d.h"

#include "engine/core/object.h"
#include "widgets/gui_event_delegate.h"
#include "widgets/trays/scroll_view_3d.h"

void ScrollItem3D::Describe(eng::TypeBuilder<ScrollItem3D>& b) { b.Field("index", &ScrollItem3D::index); }

void ScrollItem3D::OnStart() {
  guiEvent = eng::Ref<GuiEventDelegate>(GetObject().GetComponent<GuiEventDelegate>());
  if (!guiEvent) return;
  eng::Ref<ScrollItem3D> self(this);
  guiEvent->OnTouchBegin.Add([self](GuiEventDelegate* s) {
    if (self) self->OnTouchBegin(s);
  });
  guiEvent->OnTouchEnd.Add([self](GuiEventDelegate* s) {
    if (self) self->OnTouchEnd(s);
  });
  guiEvent->OnMoving.Add([self](GuiEventDelegate* s) {
    if (self) self->OnMoving(s);
  });
}

void ScrollItem3D::OnTouchBegin(GuiEventDelegate*) { moved = false; }
void ScrollItem3D::OnMoving(GuiEventDelegate*) { moved = true; }

void ScrollItem3D::OnTouchEnd(GuiEventDelegate*) {
  if (!moved && scrollView && scrollView->clickEvent) scrollView->clickEvent(index);
}
