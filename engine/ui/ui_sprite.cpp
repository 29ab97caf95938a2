/*
 * Turns an atlas sprite into widget geometry. Fill looks the sprite up by name on each call,
 * converts its pixel rectangle and border to texture fractions, and passes them to the mesh helper
 * for the chosen type, tinted with the widget's colour and final alpha. MakePixelPerfect takes its
 * size from the same lookup.
 */
#include "engine/ui/ui_sprite.h"

#include <algorithm>

namespace eng {

void UiSprite::Describe(TypeBuilder<UiSprite>& b) {
  b.Field("atlas", &UiSprite::atlas_)
      .Field("spriteName", &UiSprite::sprite_name_)
      .Field("type", &UiSprite::type)
      .Field("fillDirection", &UiSprite::fill_direction)
      .Field("fillAmount", &UiSprite::fill_amount_)
      .Field("invert", &UiSprite::invert)
      .Field("fillCenter", &UiSprite::fill_center);
}

const AtlasSprite* UiSprite::GetAtlasSprite() const {
  Atlas* a = atlas_.Get();
  return a ? a->GetSprite(sprite_name_) : nullptr;
}

void UiSprite::SetFillAmount(float amount) { fill_amount_ = std::clamp(amount, 0.0f, 1.0f); }

void UiSprite::MakePixelPerfect() {
  UiWidget::MakePixelPerfect();
  const AtlasSprite* s = GetAtlasSprite();
  if (!s || type == SpriteType::Sliced || type == SpriteType::Tiled) return;
  SetDimensions(s->width, s->height);
}

void UiSprite::Fill(UiMesh& mesh) const {
  const AtlasSprite* s = GetAtlasSprite();
  // These defaults stay when no sprite is found, so a simple sprite still adds a quad, over the
  // full 0..1 range.
  Rect uv(0, 0, 1, 1);
  Vec4 border(0.0f), uv_border(0.0f);
  Vec2 tile(0.0f);
  if (s) {
    const Atlas* a = atlas_.Get();
    uv = s->Uv(a->texture.width, a->texture.height);
    border = s->border;
    // Guards the division below; without a texture size the border fractions stay 0.
    if (a->texture.width > 0 && a->texture.height > 0) {
      Vec4 size(float(a->texture.width), float(a->texture.height), float(a->texture.width), float(a->texture.height));
      // Divides x and z by the width, y and w by the height: 16 pixels of 256 become 0.0625.
      uv_border = border / size;
    }
    tile = Vec2(float(s->width), float(s->height));
  }
  Color c = color_;
  c.a = FinalAlpha();
  const Rect r = LocalRect();
  switch (type) {
    case SpriteType::Simple: return mesh.AddQuad(r, uv, c);
    case SpriteType::Sliced: return AddSlicedRect(mesh, r, uv, border, uv_border, c, fill_center);
    case SpriteType::Tiled: return AddTiledRect(mesh, r, uv, tile, c);
    case SpriteType::Filled: return AddFilledRect(mesh, r, uv, c, fill_direction, fill_amount_, invert);
  }
}

}  // namespace eng
