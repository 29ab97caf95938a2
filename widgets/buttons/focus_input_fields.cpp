/*
 * Looks the input field up once at start and clears its text on each selection; without a field it
 * warns and selections do nothing.
 */
#include "widgets/buttons/focus_input_fields.h"

#include "engine/canvas/canvas_text.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

void FocusInputFields::OnStart() {
  inputField = GetObject().GetComponent<eng::InputField>();
  if (!inputField) eng::LogWarning("FocusInputFields: \"" + GetObject().GetName() + "\" has no input field");
}

void FocusInputFields::OnSelect(eng::PointerEventData&) {
  if (inputField) inputField->SetText("");
}
