#pragma once
// A widget drawing a whole texture (or a part of it through its uv rectangle).

#include "engine/ui/ui_texture_ref.h"
#include "engine/ui/ui_widget.h"

namespace eng {

class UiTexture : public UiWidget {
  ENG_COMPONENT(UiTexture, UiWidget)
 public:
  const TextureRef& Texture() const { return texture_; }
  void SetTexture(TextureRef texture) { texture_ = std::move(texture); }
  Rect uv_rect{0, 0, 1, 1};

  // Takes the pixel size of the part of the texture it shows; nothing without a texture.
  void MakePixelPerfect() override;
  void Fill(UiMesh& mesh) const override;

 private:
  TextureRef texture_;
};

}  // namespace eng
