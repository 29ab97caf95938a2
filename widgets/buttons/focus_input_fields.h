#pragma once
// FocusInputFields: empties the canvas input field on its object whenever it is selected.

#include "engine/canvas/event_handlers.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class InputField;
}

class FocusInputFields : public eng::Component, public eng::SelectHandler {
  ENG_COMPONENT(FocusInputFields, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<FocusInputFields>&) {}

  eng::Ref<eng::InputField> inputField;

  void OnSelect(eng::PointerEventData& data) override;

 protected:
  void OnStart() override;
};
