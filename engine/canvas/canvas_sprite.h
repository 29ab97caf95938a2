#pragma once
// A sprite for canvas images: a rectangle of a texture (pixels, origin bottom left) with a
// pivot, pixels per unit, a nine-slice border, transparent padding and, optionally, its own
// tight mesh (positions in units relative to the pivot, with texture coordinates).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/math/rect.h"
#include "engine/ui/ui_texture_ref.h"

namespace eng {

class CanvasSprite final : public Entity {
 public:
  // A new sprite in the runtime's store.
  static CanvasSprite* Create(Runtime& rt, std::string name, TextureRef texture, Rect rect, float pixels_per_unit = 100.0f);

  const std::string& GetName() const override { return name_; }
  void SetName(std::string name) override { name_ = std::move(name); }
  const char* KindName() const override { return "CanvasSprite"; }

  TextureRef texture;
  Rect rect;                 // pixels in the texture
  Vec2 pivot{0.5f, 0.5f};    // fraction of the rectangle
  float pixels_per_unit = 100.0f;
  Vec4 border{0.0f};         // left, bottom, right, top pixels
  Vec4 padding{0.0f};        // transparent pixels around the visible part
  // The sprite's own mesh; empty for a plain rectangle.
  std::vector<Vec2> vertices;
  std::vector<Vec2> uvs;
  std::vector<std::uint16_t> triangles;

  // The rectangle in texture coordinates, and the part inside the border.
  Rect OuterUv() const;
  Rect InnerUv() const;
  // The mesh's extent in units (the rectangle's when it has no mesh).
  Rect Bounds() const;

 private:
  explicit CanvasSprite(std::string name) : name_(std::move(name)) {}
  std::string name_;
};

}  // namespace eng
