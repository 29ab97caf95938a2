/*
 * Turns a sprite into a textured quad of four vertices for the renderer. GetRenderGeometry picks
 * the texel rectangle, takes the quad's size from Size, places it by the pivot and writes it into
 * quad_. The output only points at that member, so the mesh holds until the next call on the same
 * renderer. A renderer created without a material gets the one kept for the whole runtime.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/render/builtin_shaders.h"

namespace eng {
namespace {

struct DefaultSprite {
  Ref<Material> material;
};

Rect PixelRectOf(const SpriteRenderer& r, const Texture& texture) {
  const Rect& rect = r.sprite_rect;
  if (rect.width > 0.0f && rect.height > 0.0f) return rect;
  return Rect(0.0f, 0.0f, static_cast<float>(texture.Width()), static_cast<float>(texture.Height()));
}

}  // namespace

Material* DefaultSpriteMaterial(Runtime& rt) {
  DefaultSprite& d = rt.Service<DefaultSprite>();
  // The first call makes the material; later ones share it through the runtime's service.
  if (d.material.Get() == nullptr) {
    d.material = Ref<Material>(Material::Create(rt, kSpriteShader, "Sprites-Default"));
  }
  return d.material.Get();
}

void SpriteRenderer::Describe(TypeBuilder<SpriteRenderer>& b) {
  b.Field("pixelsPerUnit", &SpriteRenderer::pixels_per_unit)
      .Field("pivot", &SpriteRenderer::pivot)
      .Field("color", &SpriteRenderer::color)
      .Field("flipX", &SpriteRenderer::flip_x)
      .Field("flipY", &SpriteRenderer::flip_y);
}

void SpriteRenderer::OnCreate() {
  if (SharedMaterials().empty()) SetSharedMaterial(DefaultSpriteMaterial(GetRuntime()));
}

Vec2 SpriteRenderer::Size() const {
  const Texture* texture = sprite.Get();
  // The negated test refuses a NaN scale along with zero and negative ones.
  if (texture == nullptr || !(pixels_per_unit > 0.0f)) return Vec2(0.0f);
  const Rect r = PixelRectOf(*this, *texture);
  return Vec2(r.width, r.height) / pixels_per_unit;
}

bool SpriteRenderer::GetRenderGeometry(RenderGeometry& out) {
  const Texture* texture = sprite.Get();
  if (texture == nullptr || texture->GetImage().Empty() || !(pixels_per_unit > 0.0f)) return false;
  const Rect r = PixelRectOf(*this, *texture);
  const Vec2 size = Size();
  // A 200 x 100 texel picture at 100 texels per unit with pivot (0.5, 0.5) spans (-1, -0.5) to (1,
  // 0.5).
  const Vec2 low = -pivot * size, high = (Vec2(1.0f) - pivot) * size;
  const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
  float u0 = r.x / w, u1 = (r.x + r.width) / w, v0 = r.y / h, v1 = (r.y + r.height) / h;
  // Swapping the texture coordinates mirrors the picture inside the quad, which itself stays where
  // the pivot put it.
  if (flip_x) std::swap(u0, u1);
  if (flip_y) std::swap(v0, v1);
  quad_.vertices = {{low.x, low.y, 0}, {low.x, high.y, 0}, {high.x, high.y, 0}, {high.x, low.y, 0}};
  quad_.uv = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
  quad_.colors.assign(4, color);
  quad_.triangles = {0, 1, 2, 2, 3, 0};
  out.mesh = &quad_;
  out.local_to_world = GetTransform().LocalToWorldMatrix();
  out.cull = CullMode::Off;
  out.main_texture = texture;
  return true;
}

}  // namespace eng
