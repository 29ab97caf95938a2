#pragma once
// A canvas button: a click on it runs its click list while it is interactable.

#include "engine/canvas/event_handlers.h"
#include "engine/ui/event_list.h"

namespace eng {

class Button : public Component, public PointerClickHandler {
  ENG_COMPONENT(Button, Component)
 public:
  static void Describe(TypeBuilder<Button>& b) {
    b.Field("interactable", &Button::interactable).Field("onClick", &Button::on_click);
  }

  bool interactable = true;
  EventList on_click;

  void OnPointerClick(PointerEventData& data) override {
    if (data.button != PointerButton::Left || !interactable || !IsActiveAndEnabled()) return;
    on_click.Invoke();
  }
};

}  // namespace eng
