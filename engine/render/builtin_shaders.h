#pragma once
// The engine's named 2D shaders. In every one the drawn image stands for "_MainTex" (as a
// texture draw or a copy binds it), so its sample arrives as ShaderPixel::source.
//
//   "VnShader/Draw Texture"  source x tint x "_Color", over the destination (brush stamps).
//   "VnShader/Color"         the same: a texture tinted by "_Color" that follows its alpha. A
//                            fade over a picture is the picture copied, then a draw without
//                            a source (white): the picture mixed towards "_Color" by its alpha.
//   "VnShader/CoverDest"     "_Color", replacing the destination (alpha included).
//   "Custom/CanvasCleanEffectSave"
//                            where "_BeginDraw" is 1: the source mixed towards "_TargetTex" by
//                            the alpha of "_DrawTex", all four channels (opaque base and target
//                            give an opaque result); otherwise the source. Either x "_Color"
//                            (white unless set: a bake leaves it unset), so that a surface
//                            showing a canvas fades with the colour's alpha.
//   "VnShader/Scratch"       source x tint (the ribbon's vertex colours), over the destination.
//   "VnShader/Fluid Wave"    source x tint x "_Color", over the destination; "_Smooth" is a
//                            lighting term and does not change a flat 2D draw.
//   "VnShader/Rim Light"     source x tint x "_Color", mixed towards white by "_Inside" / 2
//                            (clamped to 0..1), replacing the destination. "_Rim" is the
//                            silhouette glow of a lit renderer; a flat 2D draw has no
//                            silhouette, so it only needs declaring.
//   "VnShader/Water"         source x tint x "_Color" over the destination; the wave
//                            vectors "_GDirectionAB", "_GDirectionCD", "_GAmplitude",
//                            "_GFrequency", "_GSteepness", "_GSpeed" move vertices on a GPU
//                            and "_RefractionTex" is what shows through; both are declared
//                            for the scenes and change no flat draw.
//   "VnShader/Sprite Sheet"  source x tint x "_Color", replacing the destination: one frame
//                            of a sprite sheet at a time, scrolled by the texture offset.
//   kBoxBlurShader           pass 0 copies (the draw's bilinear sampling does the downsampling);
//                            pass 1 averages 2R + 1 texels vertically and pass 2 horizontally,
//                            R = "_DownSampleValue" rounded (at most 64).
//   "Unlit/Texture"          source x tint x "_Color", replacing the destination: the plain
//                            material of opaque meshes.
//   "Sprites/Default"        source x tint x "_Color", over the destination: the material of
//                            sprite renderers that are given none.
//   kHairBlendShader         hair being washed: the source mixed towards "_RinsedTex" by
//                            "_Lerp_01", that towards "_DriedTex" by "_Lerp_02" (each clamped
//                            to 0..1, not a number reads 0), x tint x "_Color", replacing the
//                            destination.
//   "UI/Icon Blend"          the source mixed towards "_ToTex" by "_Progress" (clamped to
//                            0..1; 0 shows the source), x tint x "_Color", over the
//                            destination: a picture blending into the next one.
// Every shader that blends over the destination starts its materials in the transparent
// render queue; the others in the geometry queue.
// "Over" is Porter-Duff source-over with straight alpha (see blend.h). Unset colours read
// white, unset textures sample white, except "_DrawTex", which samples transparent.

#include <string_view>

#include "engine/render/shader2d.h"

namespace eng {

inline constexpr std::string_view kDrawTextureShader = "VnShader/Draw Texture";
inline constexpr std::string_view kColorShader = "VnShader/Color";
inline constexpr std::string_view kCoverDestShader = "VnShader/CoverDest";
inline constexpr std::string_view kCanvasCleanEffectSaveShader = "Custom/CanvasCleanEffectSave";
inline constexpr std::string_view kScratchShader = "VnShader/Scratch";
inline constexpr std::string_view kFluidWaveShader = "VnShader/Fluid Wave";
inline constexpr std::string_view kRimLightShader = "VnShader/Rim Light";
inline constexpr std::string_view kWaterShader = "VnShader/Water";
inline constexpr std::string_view kSpriteSheetShader = "VnShader/Sprite Sheet";
inline constexpr std::string_view kUnlitShader = "Unlit/Texture";
inline constexpr std::string_view kSpriteShader = "Sprites/Default";
inline constexpr std::string_view kIconBlendShader = "UI/Icon Blend";
// The blur's name is a setting of the blur effect; this is the one the engine provides.
inline constexpr std::string_view kBoxBlurShader = "Custom/BoxBlur";
// The washed hair's look is the content's choice; this is the shader the engine provides for it.
inline constexpr std::string_view kHairBlendShader = "Custom/HairBlend";

void RegisterBuiltinShaders(ShaderRegistry& registry);

}  // namespace eng
