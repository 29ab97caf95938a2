#pragma once
// 2D drawing into a target image under the pixel projection: x right from the target's left
// edge, y down from its top edge, one unit a pixel. A stamp centred at (u * W, (1 - v) * H)
// therefore lands on texel row v * H of the bottom-up image.

#include "engine/math/color.h"
#include "engine/render/image.h"
#include "engine/render/shader2d.h"
#include "engine/render/shader_properties.h"

namespace eng {

struct PixelRect {
  float x = 0.0f;  // left edge
  float y = 0.0f;  // top edge
  float width = 0.0f;
  float height = 0.0f;

  // A rect of `width` x `height` whose centre is `centre`.
  static PixelRect Centred(Vec2 centre, float width, float height) {
    return {centre.x - width * 0.5f, centre.y - height * 0.5f, width, height};
  }
};

// Every pass (-1) or one pass of a shader.
inline constexpr int kAllPasses = -1;

// Draws `source` (none: opaque white) stretched over `rect` through `shader`. A pixel is drawn
// when its centre lies inside the rect and inside the target; the source is sampled bilinearly
// with clamped coordinates. A rect without area, an unsupported shader or a pass the shader
// lacks draws nothing (the last two log an error).
void DrawImage(Image& target, const PixelRect& rect, const Image* source, const Shader2D& shader,
               const ShaderProperties& properties, int pass = kAllPasses);

// Without a shader: the source's samples replace the covered pixels.
void DrawImage(Image& target, const PixelRect& rect, const Image& source);

// Every pixel of the target becomes `color`.
void ClearImage(Image& target, const Color& color);

// The whole source stretched over the whole destination, which keeps its size and format;
// plainly (replacing) or through a shader. The source may be the destination itself.
void CopyImage(const Image& source, Image& destination);
void CopyImage(const Image& source, Image& destination, const Shader2D& shader,
               const ShaderProperties& properties, int pass = kAllPasses);

}  // namespace eng
