/*
 * Blends an overlay into the camera's picture on the CPU, pixel by pixel. OnRenderImage first
 * copies the source into the destination, then rewrites the destination's bytes in place, with
 * Blend giving the full-strength result for each channel. The name functions translate between the
 * enum and the strings used in content through one table.
 */
#include "toolkit/image_effects/screen_overlay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/core/runtime.h"
#include "engine/render/graphics.h"
#include "engine/render/render_texture.h"
#include "engine/res/asset_field.h"

namespace {

// Indexed by the enum's value, so the order here must match the order of OverlayBlendMode.
constexpr std::array<const char*, 5> kModeNames = {"Additive", "ScreenBlend", "Multiply", "Overlay", "AlphaBlend"};

}  // namespace

const char* OverlayBlendModeName(OverlayBlendMode mode) { return kModeNames[static_cast<std::size_t>(mode)]; }

// The match is exact, case included; on failure `out` keeps its value.
bool ParseOverlayBlendMode(const std::string& text, OverlayBlendMode& out) {
  for (std::size_t i = 0; i < kModeNames.size(); ++i)
    if (text == kModeNames[i]) return out = static_cast<OverlayBlendMode>(i), true;
  return false;
}

void ScreenOverlay::Describe(eng::TypeBuilder<ScreenOverlay>& b) {
  b.Field("blendMode", &ScreenOverlay::blendMode)
      .Field("intensity", &ScreenOverlay::intensity)
      .Field("color", &ScreenOverlay::color)
      .Field("texture", &ScreenOverlay::texture);
}

// The result may leave 0..1 (Additive 0.8 + 0.5 = 1.3); the caller clamps it. In Overlay mode an
// `o` of 0.5 changes nothing: s = 0.25 gives 0.25 and s = 0.75 gives 0.75.
float ScreenOverlay::Blend(OverlayBlendMode mode, float s, float o) {
  switch (mode) {
    case OverlayBlendMode::Additive: return s + o;
    case OverlayBlendMode::ScreenBlend: return 1 - (1 - s) * (1 - o);
    case OverlayBlendMode::Multiply: return s * o;
    case OverlayBlendMode::Overlay: return s < 0.5f ? 2 * s * o : 1 - 2 * (1 - s) * (1 - o);
    case OverlayBlendMode::AlphaBlend: return o;
  }
  return s;
}

void ScreenOverlay::OnRenderImage(eng::RenderTexture& source, eng::RenderTexture& destination) {
  eng::Blit(GetRuntime(), source, &destination);
  const float weight = std::clamp(intensity, 0.0f, 1.0f);
  if (weight <= 0) return;
  eng::Image& picture = destination.Target();
  const eng::Texture2D* overlay = texture.Get();
  const eng::Image* image = overlay != nullptr && !overlay->GetImage().Empty() ? &overlay->GetImage() : nullptr;
  const int w = picture.Width();
  const int h = picture.Height();
  const int channels = picture.Channels();
  for (int y = 0; y < h; ++y) {
    std::uint8_t* row = picture.Row(y);
    for (int x = 0; x < w; ++x, row += channels) {
      eng::Color o = color;
      if (image != nullptr) {
        // Sampling at pixel centres: in a picture 4 wide, x = 0 reads at 0.125 and x = 3 at 0.875.
        const eng::Color t = image->Sample((static_cast<float>(x) + 0.5f) / static_cast<float>(w),
                                           (static_cast<float>(y) + 0.5f) / static_cast<float>(h));
        o = eng::Color(t.r * color.r, t.g * color.g, t.b * color.b, t.a * color.a);
      }
      const float k = blendMode == OverlayBlendMode::AlphaBlend ? weight * o.a : weight;
      const float over[3] = {o.r, o.g, o.b};
      for (int c = 0; c < 3; ++c) {
        const float s = static_cast<float>(row[c]) / 255.0f;
        const float blended = std::clamp(Blend(blendMode, s, over[c]), 0.0f, 1.0f);
        // Moves from the old value towards the blend by k, rounding to the nearest byte: 200
        // multiplied by 0.5 is 100 at full strength, and k = 0.5 gives 150.
        row[c] = static_cast<std::uint8_t>(std::lround((s + (blended - s) * k) * 255.0f));
      }
    }
  }
}
