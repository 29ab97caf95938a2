#pragma once
// ScreenOverlay: on a camera, lays a picture (its texture, tinted by its colour; without a
// texture the colour alone) over the camera's whole picture with a blend mode, weighted by
// its intensity: 0 leaves the picture as it is, 1 gives the full blend. Per channel, with s
// the picture and o the overlay:
//   Additive     s + o            ScreenBlend  1 - (1 - s)(1 - o)
//   Multiply     s * o            Overlay      2so where s < 0.5, else 1 - 2(1 - s)(1 - o)
//   AlphaBlend   o, weighted further by the overlay's alpha
// Results are clamped to 0..1; the picture's alpha is kept. Animation clips drive
// "intensity" (and the colour's channels) to flash or darken the screen.

#include <string>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/math/color.h"
#include "engine/render/render_hooks.h"
#include "engine/render/texture.h"
#include "engine/res/asset.h"

enum class OverlayBlendMode { Additive, ScreenBlend, Multiply, Overlay, AlphaBlend };

// Content names: "Additive", "ScreenBlend", "Multiply", "Overlay", "AlphaBlend".
const char* OverlayBlendModeName(OverlayBlendMode mode);
bool ParseOverlayBlendMode(const std::string& text, OverlayBlendMode& out);

template <>
struct eng::FieldCodec<OverlayBlendMode> {
  static bool Read(OverlayBlendMode& out, const nlohmann::json& j, eng::FieldContext&, std::string& error) {
    if (j.is_string() && ParseOverlayBlendMode(j.get<std::string>(), out)) return true;
    return error = "expected a blend mode (Additive, ScreenBlend, Multiply, Overlay, AlphaBlend)", false;
  }
  static nlohmann::json Write(const OverlayBlendMode& v) { return OverlayBlendModeName(v); }
  static void Remap(OverlayBlendMode&, const eng::RefRemap&) {}
};

class ScreenOverlay : public eng::Component, public eng::ImageEffectHook {
  ENG_COMPONENT(ScreenOverlay, eng::Component)
 public:
  // Content: "blendMode", "intensity", "color", "texture" (a texture path or null).
  static void Describe(eng::TypeBuilder<ScreenOverlay>& b);

  OverlayBlendMode blendMode = OverlayBlendMode::Overlay;
  float intensity = 1;
  eng::Color color{1, 1, 1, 1};
  eng::AssetRef<eng::Texture2D> texture;

  // The blend of one picture channel with one overlay channel, before the intensity.
  static float Blend(OverlayBlendMode mode, float s, float o);

  void OnRenderImage(eng::RenderTexture& source, eng::RenderTexture& destination) override;
};
