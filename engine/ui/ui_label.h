#pragma once
// A widget showing a text in a font (the renderer lays the glyphs out).

#include <string>

#include "engine/ui/ui_widget.h"

namespace eng {

enum class TextAlignment { Automatic = 0, Left = 1, Center = 2, Right = 3, Justified = 4 };
enum class LabelOverflow { ShrinkContent = 0, ClampContent = 1, ResizeFreely = 2, ResizeHeight = 3 };

class UiLabel : public UiWidget {
  ENG_COMPONENT(UiLabel, UiWidget)
 public:
  static void Describe(TypeBuilder<UiLabel>& b);

  const std::string& Text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }

  std::string font;  // font resource path
  int font_size = 16;
  TextAlignment alignment = TextAlignment::Automatic;
  LabelOverflow overflow = LabelOverflow::ShrinkContent;
  int spacing_x = 0;
  int spacing_y = 0;

 private:
  std::string text_;
};

}  // namespace eng
