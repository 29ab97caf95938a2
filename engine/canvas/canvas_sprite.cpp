/*
 * Creates sprites in the runtime's store and derives texture coordinates and extents on demand
 * from their pixel fields. Without a texture, InnerUv and OuterUv both give the full unit
 * rectangle.
 */
#include "engine/canvas/canvas_sprite.h"

#include <algorithm>

namespace eng {

CanvasSprite* CanvasSprite::Create(Runtime& rt, std::string name, TextureRef texture, Rect rect, float pixels_per_unit) {
  // The store takes ownership, so the returned pointer must not be deleted by the caller.
  auto* s = static_cast<CanvasSprite*>(rt.Store().Insert(std::unique_ptr<Entity>(new CanvasSprite(std::move(name)))));
  s->texture = std::move(texture);
  s->rect = rect;
  s->pixels_per_unit = pixels_per_unit;
  return s;
}

Rect CanvasSprite::OuterUv() const {
  if (texture.Empty()) return Rect(0, 0, 1, 1);
  float w = float(texture.width), h = float(texture.height);
  return Rect(rect.x / w, rect.y / h, rect.width / w, rect.height / h);
}

Rect CanvasSprite::InnerUv() const {
  Rect o = OuterUv();
  if (texture.Empty()) return o;
  float w = float(texture.width), h = float(texture.height);
  return Rect::FromMinMax(o.XMin() + border.x / w, o.YMin() + border.y / h, o.XMax() - border.z / w, o.YMax() - border.w / h);
}

Rect CanvasSprite::Bounds() const {
  const float ppu = pixels_per_unit > 0.0f ? pixels_per_unit : 100.0f;
  // The pivot is the origin: 100 by 50 pixels at 100 per unit with a centred pivot run from (-0.5,
  // -0.25) to (0.5, 0.25).
  if (vertices.empty()) return Rect(-pivot * rect.Size() / ppu, rect.Size() / ppu);
  Vec2 lo = vertices.front(), hi = lo;
  for (Vec2 v : vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  return Rect::FromMinMax(lo.x, lo.y, hi.x, hi.y);
}

}  // namespace eng
