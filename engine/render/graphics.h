#pragma once
// Drawing into the runtime's active render target (the screen's picture when none is
// active) outside a camera: 2D texture draws under the pixel projection (x right, y down from
// the top edge, one unit a pixel), clears, copies through a material, and immediate-mode
// triangles. In every material draw the drawn texture stands for "_MainTex".

#include <span>

#include "engine/math/color.h"
#include "engine/math/types.h"
#include "engine/render/draw2d.h"

namespace eng {

class Material;
class RenderTexture;
class Runtime;
class Texture;

// `source` (none: opaque white) stretched over `rect` through the material's pass (every pass
// with kAllPasses); clipped at the target's border (see DrawImage).
void DrawTexture(Runtime& rt, const PixelRect& rect, const Texture* source,
                 const Material& material, int pass = kAllPasses);
// Without a material: the source's samples replace the covered pixels.
void DrawTexture(Runtime& rt, const PixelRect& rect, const Texture& source);

// The active target's colour (and depth buffer, to the far plane, when it has one).
void ClearRenderTarget(Runtime& rt, bool clear_depth, bool clear_color, const Color& color);

// The whole source over the whole destination (the active target when none), plainly or
// through a material; the destination keeps its size.
void Blit(Runtime& rt, const Texture& source, RenderTexture* destination);
void Blit(Runtime& rt, const Texture& source, RenderTexture* destination,
          const Material& material, int pass = kAllPasses);

struct ImmediateVertex {
  Vec3 position{0.0f};
  Vec2 uv{0.0f};
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
};

// Triangles (three vertices each) through pass `pass` of the material, sampling its
// "_MainTex", into the active target under `projection` (by default the 0..1 orthographic
// one, origin bottom left). No face is culled; transparent queues blend, others replace.
void DrawImmediateTriangles(Runtime& rt, const Material& material, int pass,
                            std::span<const ImmediateVertex> vertices);
void DrawImmediateTriangles(Runtime& rt, const Material& material, int pass,
                            std::span<const ImmediateVertex> vertices, const Mat4& projection);

}  // namespace eng
