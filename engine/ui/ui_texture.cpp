/*
 * Draws its texture rectangle as one tinted quad and sizes itself from the part shown.
 */
#include "engine/ui/ui_texture.h"

#include <cmath>

namespace eng {

void UiTexture::MakePixelPerfect() {
  UiWidget::MakePixelPerfect();
  if (texture_.Empty()) return;
  // A mirrored rectangle has a negative size: 256 pixels at -0.5 give 128.
  SetDimensions(static_cast<int>(std::lround(texture_.width * std::abs(uv_rect.width))),
                static_cast<int>(std::lround(texture_.height * std::abs(uv_rect.height))));
}

void UiTexture::Fill(UiMesh& mesh) const {
  Color c = color_;
  c.a = FinalAlpha();
  mesh.AddQuad(LocalRect(), uv_rect, c);
}

}  // namespace eng
