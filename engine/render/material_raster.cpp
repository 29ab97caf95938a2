/*
 * Turns a material into what the rasteriser needs: a sampled texture, a blend and depth state, and
 * a draw call with either a plain tint or a bound shader program. It also describes the active
 * render target. The structures returned point at images and depth buffers owned elsewhere, so
 * they must not outlive them.
 */
#include "engine/render/material_raster.h"

#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"

namespace eng {

RasterTexture MainTextureOf(const Material& material) {
  RasterTexture sampled;
  // Without a main texture the image and repeat fields keep their defaults, but scale and offset
  // are still filled in.
  if (const Texture* texture = material.MainTexture()) {
    sampled.image = &texture->GetImage();
    sampled.repeat = texture->wrap_mode == TextureWrapMode::Repeat;
  }
  sampled.scale = material.MainTextureScale();
  sampled.offset = material.MainTextureOffset();
  return sampled;
}

RasterState RasterStateOf(const Material& material, CullMode cull) {
  RasterState state;
  state.cull = cull;
  const bool transparent = IsTransparentQueue(material.RenderQueue());
  state.blend = transparent ? RasterBlend::AlphaBlend : RasterBlend::Opaque;
  state.depth_write = !transparent;
  return state;
}

void DrawWithMaterial(const RasterTarget& target, const RasterState& state,
                      std::span<const RasterVertex> vertices, std::span<const int> indices,
                      const RasterTexture& texture, const Material& material, int pass) {
  const std::optional<std::string>& tint = material.GetShader().TintedSource();
  if (pass == 0 && tint) {
    // An empty source name means no tint property: white multiplies by 1 and leaves the colour
    // unchanged.
    const Color multiply = tint->empty() ? Color(1, 1, 1, 1) : material.GetColor(*tint);
    DrawTrianglesTinted(target, state, vertices, indices, texture, multiply);
  } else {
    DrawTriangles(target, state, vertices, indices, texture, material.Bind(pass));
  }
}

RasterTarget ActiveRasterTarget(Runtime& rt) {
  RenderSystem& system = RenderSystem::Of(rt);
  RasterTarget target;
  target.color = &system.ActiveImage();
  if (RenderTexture* active = system.ActiveTarget()) {
    std::vector<float>& depth = active->DepthBuffer();
    // A render texture without depth storage gives a null depth pointer rather than borrowing the
    // screen's buffer, whose size could differ.
    target.depth = depth.empty() ? nullptr : depth.data();
  } else {
    target.depth = system.ScreenDepth().data();
  }
  target.viewport = IntRect{0, 0, target.color->Width(), target.color->Height()};
  target.scissor = target.viewport;
  return target;
}

}  // namespace eng
