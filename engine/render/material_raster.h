#pragma once
// How a material draws through the rasteriser: its "_MainTex" as the sampled source (with
// the material's offset and scale) and the blending and depth writes of its render queue.

#include <vector>

#include "engine/render/rasterizer.h"

namespace eng {

class Material;
class Runtime;

RasterTexture MainTextureOf(const Material& material);
// Transparent queues blend over the target and write no depth; the others replace and do.
RasterState RasterStateOf(const Material& material, CullMode cull);

// Draws the triangles with pass `pass` of the material: inline when the shader declares a
// tinted source for pass 0, else through the bound program.
void DrawWithMaterial(const RasterTarget& target, const RasterState& state,
                      std::span<const RasterVertex> vertices, std::span<const int> indices,
                      const RasterTexture& texture, const Material& material, int pass);

// The active render target as the rasteriser draws into it: its pixels and depth buffer
// (the screen's when none is active), the whole image as viewport and scissor.
RasterTarget ActiveRasterTarget(Runtime& rt);

}  // namespace eng
