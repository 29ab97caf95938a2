#pragma once
// The drawing steps that the paint canvas and the drawing board share: clearing a mask,
// stamping a brush into it, finding where a ray meets a canvas's own mesh, and baking a
// canvas material's composite into a texture. Each switches the active render target only
// for the call.

#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/math/color.h"
#include "engine/math/ray.h"
#include "engine/math/types.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"

namespace paint {

// Every pixel of `target` becomes `color`, alpha included (what a cover of the whole target
// with "VnShader/CoverDest" gives, written as a fill).
void ClearTexture(eng::Runtime& rt, eng::RenderTexture& target, const eng::Color& color);

// `brush` at scale times its own pixel size, centred on `pixel` (x right, y down from the
// top), through `brushMaterial` tinted `color`; clipped at the target's border.
void Stamp(eng::Runtime& rt, eng::RenderTexture& target, const eng::Texture* brush,
           eng::Material& brushMaterial, eng::Vec2 pixel, const eng::Color& color, eng::Vec2 scale);

// The texture coordinates at which `ray` meets the non-convex mesh colliders of `own`, over
// all hits along the ray (another object in front hides nothing).
std::vector<eng::Vec2> OwnMeshHits(eng::Runtime& rt, const eng::Ray& ray, const eng::Object& own);

// A new material of "Custom/CanvasCleanEffectSave"; none (logged) when the shader is missing.
eng::Material* MakeBakeMaterial(eng::Runtime& rt);

// The composite of `canvas`'s "_MainTex", "_TargetTex" and "_DrawTex" drawn through
// `bakeMaterial` into a temporary target of `saved`'s own size, read into `saved` and applied.
// False, changing nothing, when `saved` has no pixels.
bool Bake(eng::Runtime& rt, eng::Material& bakeMaterial, const eng::Material& canvas, eng::Texture2D& saved);

}  // namespace paint
