#pragma once
// A canvas button: a click on it runs its click list while it is interactable.

#include "engine/canvas/event_handlers.h"
#include "engine/ui/ui_event_list.h"

namespace eng {

class CanvasButton : public Component, public PointerClickHandler {
  ENG_COMPONENT(CanvasButton, Component)
 public:
  static void Describe(TypeBuilder<CanvasButton>& b) {
    b.Field("interactable", &CanvasButton::interactable).Field("onClick", &CanvasButton::on_click);
  }

  bool interactable = true;
  EventList on_click;

  void OnPointerClick(PointerEventData& data) override {
    if (data.button != PointerButton::Left || !interactable || !IsActiveAndEnabled()) return;
    on_click.Invoke();
  }
};

}  // namespace eng
