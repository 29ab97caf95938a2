/*
 * Resolves which pixels a draw lands on, then hands the work to the image-level routines or the
 * triangle rasterizer. The state shared by these functions is the render system found through the
 * runtime: its active target, or the screen's image and depth when no target is active. Only the
 * blits can name another destination. Material draws pass on the material's shader and bound
 * properties together with a pass number. Immediate triangles are the one path that builds
 * geometry here, projecting vertices before rasterizing them pass by pass.
 */
#include "engine/render/graphics.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/check.h"
#include "engine/math/matrix.h"
#include "engine/render/material.h"
#include "engine/render/material_raster.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"

namespace eng {
namespace {

// The destination of a blit: the given texture's pixels, or the active target's.
Image& BlitTarget(Runtime& rt, RenderTexture* destination) {
  // A given destination is written directly; the active target is neither consulted nor switched.
  return destination != nullptr ? destination->Target() : RenderSystem::Of(rt).ActiveImage();
}

}  // namespace

void DrawTexture(Runtime& rt, const PixelRect& rect, const Texture* source,
                 const Material& material, int pass) {
  Image& target = RenderSystem::Of(rt).ActiveImage();
  DrawImage(target, rect, source != nullptr ? &source->GetImage() : nullptr, material.GetShader(),
            material.BoundProperties(), pass);
}

void DrawTexture(Runtime& rt, const PixelRect& rect, const Texture& source) {
  DrawImage(RenderSystem::Of(rt).ActiveImage(), rect, source.GetImage());
}

void ClearRenderTarget(Runtime& rt, bool clear_depth, bool clear_color, const Color& color) {
  RenderSystem& system = RenderSystem::Of(rt);
  // A paint board cleared as it starts is still as it was made: its pixels are not written
  // again (for a transparent clear, what the fill would write is what they hold).
  RenderTexture* active = system.ActiveTarget();
  // The colour is compared in its 8-bit form, the form the pixels are stored in. With no active
  // target the screen's image is always filled when a colour clear is asked for.
  const bool unchanged = active != nullptr && active->StillBlank() && ToColor32(color) == Color32{};
  if (clear_color && !unchanged) ClearImage(system.ActiveImage(), color);
  if (!clear_depth) return;
  // Depth is handled apart from colour, so a skipped colour fill still resets it.
  std::vector<float>& depth = system.ActiveTarget() != nullptr
                                  ? system.ActiveTarget()->DepthBuffer()
                                  : system.ScreenDepth();
  std::fill(depth.begin(), depth.end(), 1.0f);
}

void Blit(Runtime& rt, const Texture& source, RenderTexture* destination) {
  CopyImage(source.GetImage(), BlitTarget(rt, destination));
}

void Blit(Runtime& rt, const Texture& source, RenderTexture* destination,
          const Material& material, int pass) {
  CopyImage(source.GetImage(), BlitTarget(rt, destination), material.GetShader(),
            material.BoundProperties(), pass);
}

void DrawImmediateTriangles(Runtime& rt, const Material& material, int pass,
                            std::span<const ImmediateVertex> vertices) {
  DrawImmediateTriangles(rt, material, pass, vertices, OrthographicUnit());
}

void DrawImmediateTriangles(Runtime& rt, const Material& material, int pass,
                            std::span<const ImmediateVertex> vertices, const Mat4& projection) {
  const Shader2D& shader = material.GetShader();
  // An unsupported shader stops at the first check, so just one error is reported. kAllPasses is
  // the lowest pass number let through.
  if (!Check(shader.Supported(), "Shader \"" + shader.Name() + "\" is not supported; nothing drawn") ||
      !Check(pass >= kAllPasses && pass < shader.PassCount(),
             "Shader \"" + shader.Name() + "\" has no pass " + std::to_string(pass) +
                 "; nothing drawn")) {
    return;
  }
  std::vector<RasterVertex> raster(vertices.size());
  // Rounded down to whole triangles: 8 vertices give 8 - 2 = 6 indices, and the last two vertices
  // are projected but never drawn.
  std::vector<int> indices(vertices.size() - vertices.size() % 3);
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    // The w of 1 lets the projection's translation act on the position; the result is stored
    // without dividing by w.
    raster[i] = {projection * Vec4(vertices[i].position, 1.0f), vertices[i].uv,
                 vertices[i].color};
  }
  for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<int>(i);
  const RasterTarget target = ActiveRasterTarget(rt);
  const RasterState state = RasterStateOf(material, CullMode::Off);
  const RasterTexture texture = MainTextureOf(material);
  // For a shader of three passes, kAllPasses runs 0 to 2, while pass 1 runs 1 to 1.
  const int first = pass == kAllPasses ? 0 : pass;
  const int last = pass == kAllPasses ? shader.PassCount() - 1 : pass;
  // Passes run in ascending order over the same target, state and vertices, so a later one draws
  // on top of what earlier ones left.
  for (int p = first; p <= last; ++p) {
    DrawWithMaterial(target, state, raster, indices, texture, material, p);
  }
}

}  // namespace eng
