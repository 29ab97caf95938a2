#pragma once
// Canvas text and input fields. CanvasText holds what to show and how; the renderer lays the
// glyphs out in its rectangle. An input field holds the player's text, shows it (or its
// placeholder when empty) through CanvasText graphics, and raises events when it is selected,
// when its text changes and when editing ends (on deselection).

#include <functional>
#include <string>

#include "engine/canvas/event_handlers.h"
#include "engine/canvas/graphic.h"
#include "engine/ui/ui_event_list.h"

namespace eng {

enum class TextAnchor { UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class CanvasText : public Graphic {
  ENG_COMPONENT(CanvasText, Graphic)
 public:
  static void Describe(TypeBuilder<CanvasText>& b);

  const std::string& GetText() const { return text_; }
  void SetText(std::string text);
  std::string font;  // font resource path
  int font_size = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float line_spacing = 1.0f;
  bool rich_text = true;

 protected:
  // Glyphs are the renderer's: the mesh stays empty.
  void OnPopulateMesh(UiMesh& mesh) override { (void)mesh; }

 private:
  std::string text_;
};

class InputField : public Component, public SelectHandler, public DeselectHandler, public PointerClickHandler {
  ENG_COMPONENT(InputField, Component)
 public:
  static void Describe(TypeBuilder<InputField>& b);

  Ref<CanvasText> text_component;
  Ref<Graphic> placeholder;
  int character_limit = 0;  // characters (not bytes); 0: no limit
  bool interactable = true;
  EventList on_select;
  std::function<void(const std::string&)> on_value_changed;
  std::function<void(const std::string&)> on_end_edit;

  const std::string& GetText() const { return text_; }
  // Replaces the text (cut to the limit at a character boundary) and shows it.
  void SetText(std::string text);
  bool IsFocused() const { return focused_; }
  // Typed characters (UTF-8) arrive here while it is focused.
  void Type(std::string_view typed);
  void ActivateInputField();
  void DeactivateInputField();

  void OnSelect(PointerEventData& data) override;
  void OnDeselect(PointerEventData& data) override;
  void OnPointerClick(PointerEventData& data) override;

 private:
  void Show();
  std::string text_;
  bool focused_ = false;
};

}  // namespace eng
