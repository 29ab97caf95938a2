/*
 * Holds the behaviour of canvas text and of the fields that edit it. Typed and assigned strings
 * both pass through InputField::SetText, so the character limit, the refresh of the shown text and
 * the change callback apply to both alike. Focus usually arrives through the event system:
 * activation selects the object, and the OnSelect that follows sets the flag that Type and the
 * end-of-edit callback depend on.
 */
#include "engine/canvas/canvas_text.h"

#include "engine/canvas/event_system.h"

namespace eng {
namespace {

// The byte length of the first `chars` UTF-8 characters of `s`.
std::size_t Utf8Prefix(const std::string& s, std::size_t chars) {
  std::size_t i = 0;
  while (i < s.size() && chars > 0) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;  // continuation bytes
    --chars;
  }
  return i;
}

}  // namespace

void CanvasText::Describe(TypeBuilder<CanvasText>& b) {
  b.Field("text", &CanvasText::text_)
      .Field("font", &CanvasText::font)
      .Field("fontSize", &CanvasText::font_size)
      .Field("alignment", &CanvasText::alignment)
      .Field("lineSpacing", &CanvasText::line_spacing)
      .Field("richText", &CanvasText::rich_text);
}

void CanvasText::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  SetVerticesDirty();
}

void InputField::Describe(TypeBuilder<InputField>& b) {
  b.Field("text", &InputField::text_)
      .Field("textComponent", &InputField::text_component)
      .Field("placeholder", &InputField::placeholder)
      .Field("characterLimit", &InputField::character_limit)
      .Field("interactable", &InputField::interactable)
      .Field("onSelect", &InputField::on_select);
}

void InputField::SetText(std::string text) {
  // Cuts whole characters, not bytes: with a limit of 2, "aéb" (4 bytes) keeps 3 bytes, "aé". Zero
  // or a negative limit cuts nothing.
  if (character_limit > 0) text.resize(Utf8Prefix(text, static_cast<std::size_t>(character_limit)));
  // Unchanged text, such as typing past the limit, still refreshes the graphics but raises no
  // change callback.
  if (text == text_) return Show();
  text_ = std::move(text);
  Show();
  if (on_value_changed) on_value_changed(text_);
}

void InputField::Type(std::string_view typed) {
  if (!focused_ || !interactable) return;
  SetText(text_ + std::string(typed));
}

void InputField::ActivateInputField() {
  if (!interactable) return;
  if (EventSystem* es = EventSystem::Current(GetRuntime())) {
    es->SetSelectedGameObject(&GetObject());
  } else {
    PointerEventData none;
    OnSelect(none);
  }
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the callback, so a callback that deactivates the field again returns at once
  // instead of ending the edit twice.
  focused_ = false;
  if (on_end_edit) on_end_edit(text_);
}

void InputField::OnSelect(PointerEventData&) {
  if (!interactable) return;
  focused_ = true;
  on_select.Invoke();
}

void InputField::OnDeselect(PointerEventData&) { DeactivateInputField(); }

void InputField::OnPointerClick(PointerEventData&) {
  if (interactable && !focused_) ActivateInputField();
}

void InputField::Show() {
  if (CanvasText* t = text_component.Get()) t->SetText(text_);
  if (Graphic* p = placeholder.Get()) p->SetCulled(!text_.empty());
}

}  // namespace eng
