#pragma once
// Binds a carousel part's OnTouchBegin, OnTouchEnd and OnMoving to the touch adapter on its
// own object; the adapter found (none when the object has none).

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "widgets/gui_event_delegate.h"

template <class Part>
GuiEventDelegate* BindCarouselTouches(Part* part) {
  auto* events = part->GetObject().template GetComponent<GuiEventDelegate>();
  if (!events) return nullptr;
  eng::Ref<Part> self(part);
  events->OnTouchBegin.Add([self](GuiEventDelegate* s) {
    if (self) self->OnTouchBegin(s);
  });
  events->OnTouchEnd.Add([self](GuiEventDelegate* s) {
    if (self) self->OnTouchEnd(s);
  });
  events->OnMoving.Add([self](GuiEventDelegate* s) {
    if (self) self->OnMoving(s);
  });
  return events;
}
