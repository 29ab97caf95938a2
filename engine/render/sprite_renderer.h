#pragma once
// Sprite renderers: a picture (a rectangle of a texture) on a quad in the object's x-y plane,
// facing -z, one unit per `pixels_per_unit` texels, placed by its pivot; tinted by `color`,
// optionally mirrored. Both faces draw. Without a material of its own it draws with the
// runtime's default sprite material ("Sprites/Default").

#include "engine/math/rect.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace eng {

class SpriteRenderer : public Renderer {
  ENG_COMPONENT(SpriteRenderer, Renderer)
 public:
  static void Describe(TypeBuilder<SpriteRenderer>& b);

  Ref<Texture> sprite;
  Rect sprite_rect;  // texels of the texture, origin bottom left; empty: the whole texture
  float pixels_per_unit = 100.0f;
  Vec2 pivot{0.5f, 0.5f};  // 0..1 across the picture, from its bottom left
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  bool flip_x = false;
  bool flip_y = false;

  // The quad's size in the object's units.
  Vec2 Size() const;

  bool GetRenderGeometry(RenderGeometry& out) override;

 protected:
  void OnCreate() override;

 private:
  MeshGeometry quad_;
};

// The runtime's shared default sprite material.
Material* DefaultSpriteMaterial(Runtime& rt);

}  // namespace eng
