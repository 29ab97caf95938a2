/*
 * Builds the meshes of canvas images from a sprite or a plain texture. A setter returns early when
 * its value is unchanged; otherwise it marks the vertices dirty, or everything when the sprite or
 * texture changes, and OnPopulateMesh reads the stored fields at the next rebuild. Simple and
 * filled images draw inside the sprite's padding and can keep its aspect, while sliced and tiled
 * ones take the whole rectangle and convert sprite pixels to canvas units.
 */
#include "engine/canvas/canvas_image.h"

#include <algorithm>
#include <cmath>

namespace eng {

void CanvasImage::Describe(TypeBuilder<CanvasImage>& b) {
  b.Field("type", &CanvasImage::type_)
      .Field("preserveAspect", &CanvasImage::preserve_aspect_)
      .Field("fillCenter", &CanvasImage::fill_center_)
      .Field("fillMethod", &CanvasImage::fill_method_)
      .Field("fillAmount", &CanvasImage::fill_amount_)
      .Field("fillClockwise", &CanvasImage::fill_clockwise_)
      .Field("pixelsPerUnitMultiplier", &CanvasImage::pixels_per_unit_multiplier);
}

// With both anchors on one point the span between them is zero, so the size delta alone is the
// size.
void SetRectSizeCollapsed(RectTransform& rect, Vec2 size) {
  rect.SetAnchorMax(rect.AnchorMin());
  rect.SetSizeDelta(size);
}

void CanvasImage::SetSprite(CanvasSprite* sprite) {
  if (sprite_.Get() == sprite) return;
  sprite_ = Ref<CanvasSprite>(sprite);
  SetAllDirty();
}

void CanvasImage::SetType(ImageType type) {
  if (type_ == type) return;
  type_ = type;
  SetVerticesDirty();
}

void CanvasImage::SetPreserveAspect(bool preserve) {
  if (preserve_aspect_ == preserve) return;
  preserve_aspect_ = preserve;
  SetVerticesDirty();
}

void CanvasImage::SetFillCenter(bool fill) {
  if (fill_center_ == fill) return;
  fill_center_ = fill;
  SetVerticesDirty();
}

void CanvasImage::SetFillMethod(FillDirection method) {
  if (fill_method_ == method) return;
  fill_method_ = method;
  SetVerticesDirty();
}

void CanvasImage::SetFillAmount(float amount) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (fill_amount_ == amount) return;
  fill_amount_ = amount;
  SetVerticesDirty();
}

void CanvasImage::SetFillClockwise(bool clockwise) {
  if (fill_clockwise_ == clockwise) return;
  fill_clockwise_ = clockwise;
  SetVerticesDirty();
}

// Either value counts as 100 when it is not positive, so callers can divide by the result. A
// sprite at 200 against a reference of 100 gives 2, which makes a 64-pixel side 32 units long.
float CanvasImage::PixelsPerUnit() const {
  CanvasSprite* s = sprite_.Get();
  float sprite_ppu = s && s->pixels_per_unit > 0.0f ? s->pixels_per_unit : 100.0f;
  float reference = reference_pixels_per_unit > 0.0f ? reference_pixels_per_unit : 100.0f;
  return sprite_ppu / reference;
}

TextureRef CanvasImage::MainTexture() const {
  CanvasSprite* s = sprite_.Get();
  return s ? s->texture : TextureRef{};
}

void CanvasImage::SetNativeSize() {
  CanvasSprite* s = sprite_.Get();
  RectTransform* rect = GetRectTransform();
  if (!s || !rect) return;
  // Padding is added back, x and z across, y and w upwards, so the native size is that of the
  // whole sprite and not just its visible part.
  Vec2 full = s->rect.Size() + Vec2(s->padding.x + s->padding.z, s->padding.y + s->padding.w);
  SetRectSizeCollapsed(*rect, full / PixelsPerUnit());
  SetAllDirty();
}

// Returns the rectangle unchanged when either size has no area. The pivot decides where the freed
// space goes: a square sprite in a 200 by 100 rectangle becomes 100 wide and moves right by 50 at
// pivot 0.5, or stays at the left edge at pivot 0.
Rect CanvasImage::FitAspect(Rect r, Vec2 size) const {
  if (size.x <= 0.0f || size.y <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return r;
  RectTransform* rect = GetRectTransform();
  Vec2 pivot = rect ? rect->Pivot() : Vec2(0.5f);
  float size_aspect = size.x / size.y, rect_aspect = r.width / r.height;
  if (size_aspect <= rect_aspect) {
    float w = r.height * size_aspect;
    r.x += (r.width - w) * pivot.x;
    r.width = w;
  } else {
    float h = r.width / size_aspect;
    r.y += (r.height - h) * pivot.y;
    r.height = h;
  }
  return r;
}

Rect CanvasImage::GetDrawingDimensions(bool preserve) const {
  Rect r = GetPixelAdjustedRect();
  CanvasSprite* s = sprite_.Get();
  if (!s) return r;
  const Vec4 p = s->padding;
  Vec2 full = s->rect.Size() + Vec2(p.x + p.z, p.y + p.w);
  // Fitting must come before the inset, because the aspect is that of the sprite with its padding.
  if (preserve) r = FitAspect(r, full);
  if (full.x <= 0.0f || full.y <= 0.0f) return r;
  // The visible part's left, bottom, right and top edges as fractions of the padded size. With 80
  // visible pixels and 10 of padding on either side, it spans 0.1 to 0.9 of the width.
  Vec4 f(p.x / full.x, p.y / full.y, (full.x - p.z) / full.x, (full.y - p.w) / full.y);
  return Rect::FromMinMax(r.x + r.width * f.x, r.y + r.height * f.y, r.x + r.width * f.z, r.y + r.height * f.w);
}

void CanvasImage::OnPopulateMesh(UiMesh& mesh) {
  CanvasSprite* s = sprite_.Get();
  if (!s) return Graphic::OnPopulateMesh(mesh);
  const Rect outer = s->OuterUv();
  switch (type_) {
    case ImageType::Simple: return mesh.AddQuad(GetDrawingDimensions(preserve_aspect_), outer, color_);
    case ImageType::Sliced: {
      const Rect inner = s->InnerUv();
      // Sprite pixels per canvas unit, with a floor under the multiplier so that zero cannot reach
      // the division. A larger multiplier gives thinner borders: 20 border pixels at k = 2 draw 10
      // units wide.
      const float k = PixelsPerUnit() * std::max(pixels_per_unit_multiplier, 1e-4f);
      // The border in texture coordinates, in the same left, bottom, right, top order as the
      // sprite's border. It is not scaled by k, since only the drawn widths change.
      Vec4 uv_border(inner.XMin() - outer.XMin(), inner.YMin() - outer.YMin(), outer.XMax() - inner.XMax(),
                     outer.YMax() - inner.YMax());
      return AddSlicedRect(mesh, GetPixelAdjustedRect(), outer, s->border / k, uv_border, color_, fill_center_);
    }
    case ImageType::Tiled: {
      const float k = PixelsPerUnit() * std::max(pixels_per_unit_multiplier, 1e-4f);
      // One tile is the whole sprite in canvas units, so 64 pixels at k = 2 repeat every 32 units.
      return AddTiledRect(mesh, GetPixelAdjustedRect(), outer, s->rect.Size() / k, color_);
    }
    case ImageType::Filled:
      return AddFilledRect(mesh, GetDrawingDimensions(preserve_aspect_), outer, color_, fill_method_, fill_amount_,
                           !fill_clockwise_);
  }
}

void CanvasRawImage::SetTexture(TextureRef texture) {
  if (texture_ == texture) return;
  texture_ = std::move(texture);
  SetAllDirty();
}

void CanvasRawImage::SetUvRect(Rect uv) {
  if (uv_rect_ == uv) return;
  uv_rect_ = uv;
  SetVerticesDirty();
}

void CanvasRawImage::SetNativeSize() {
  RectTransform* rect = GetRectTransform();
  if (texture_.Empty() || !rect) return;
  // The uv rectangle scales the size: a 256-pixel texture seen through a width of 0.5 becomes 128
  // units wide.
  SetRectSizeCollapsed(*rect, Vec2(std::round(texture_.width * uv_rect_.width), std::round(texture_.height * uv_rect_.height)));
  SetAllDirty();
}

void CanvasRawImage::OnPopulateMesh(UiMesh& mesh) { mesh.AddQuad(GetPixelAdjustedRect(), uv_rect_, color_); }

}  // namespace eng
