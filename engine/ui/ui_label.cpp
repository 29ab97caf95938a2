/*
 * Registers the label's text, font and layout settings under the names by which the type
 * description knows them.
 */
#include "engine/ui/ui_label.h"

namespace eng {

void UiLabel::Describe(TypeBuilder<UiLabel>& b) {
  b.Field("text", &UiLabel::text_)
      .Field("font", &UiLabel::font)
      .Field("fontSize", &UiLabel::font_size)
      .Field("alignment", &UiLabel::alignment)
      .Field("overflow", &UiLabel::overflow)
      .Field("spacingX", &UiLabel::spacing_x)
      .Field("spacingY", &UiLabel::spacing_y);
}

}  // namespace eng
