#pragma once
// 2D draws of a pass that a shader declares to be its tinted source blended over the
// destination (every brush stamp), shaded in one loop rather than through the pass's program
// (internal to engine/render; DrawImage uses it).

#include "engine/render/draw2d.h"

namespace eng {

// Pass `pass` of `shader` drawn as its program would draw it, to the byte, when the shader
// declares that pass to be the source x its colour property over the destination (a tinted
// source on a transparent queue) and the source is none or not empty. False, with nothing
// drawn, for any other draw.
bool DrawTintedOver(Image& target, const PixelRect& rect, const Image* source, const Shader2D& shader,
                    const ShaderProperties& properties, int pass);

}  // namespace eng
