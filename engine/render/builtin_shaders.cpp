/*
 * Builds the pixel programs of the built-in 2D shaders and registers each with its property
 * declarations. A factory reads the properties it needs once through the PropertyReader and
 * captures them, so the work per pixel is sampling and colour arithmetic. Simple programs wrap a
 * function of one pixel in PerPixel and return its colour; those that tap further textures take a
 * PixelRun, make their Taps at its start and write the destination themselves. A property name has
 * to be spelled the same in a factory and in its declaration.
 */
#include "engine/render/builtin_shaders.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/blend.h"
#include "engine/render/pixel_access.h"

namespace eng {
namespace {

const Vec4 kWhite(1.0f);
// Alpha 0: as the fallback of "_DrawTex" it gives a mix share of 0. It also serves as four plain
// zeros for vector properties.
const Vec4 kClear(0.0f);

ShaderPropertyDecl Texture(std::string name, Vec4 fallback = kWhite) {
  return {std::move(name), ShaderPropertyKind::Texture, fallback};
}
ShaderPropertyDecl ColorProperty(std::string name) {
  return {std::move(name), ShaderPropertyKind::Color, kWhite};
}
ShaderPropertyDecl FloatProperty(std::string name, float fallback) {
  return {std::move(name), ShaderPropertyKind::Float, Vec4(fallback, 0.0f, 0.0f, 0.0f)};
}

// source x tint x "_Color" over the destination.
PixelProgram TintedOver(const PropertyReader& properties) {
  const Color color = properties.ColorOf("_Color");
  return PerPixel([color](const ShaderPixel& p) {
    // Alphas multiply before the blend: with a white colour, a source alpha of 0.5 and a tint
    // alpha of 0.5 cover a quarter, leaving three quarters of an opaque destination.
    return Over(Multiply(Multiply(p.source, p.tint), color), p.destination);
  });
}

PixelProgram SourceTintOver(const PropertyReader&) {
  return PerPixel(
      [](const ShaderPixel& p) { return Over(Multiply(p.source, p.tint), p.destination); });
}

PixelProgram TintedReplace(const PropertyReader& properties) {
  const Color color = properties.ColorOf("_Color");
  return PerPixel([color](const ShaderPixel& p) { return Multiply(Multiply(p.source, p.tint), color); });
}

// The tinted source lightened by "_Inside", replacing the destination.
PixelProgram RimLight(const PropertyReader& properties) {
  const Color color = properties.ColorOf("_Color");
  const float inside = properties.Float("_Inside");
  // Half of "_Inside" is the share of white: 1 gives 0.5, and 2 or more gives full white.
  // std::clamp would pass not-a-number through, hence the test before it; infinity ends at 0 as
  // well.
  const float glow = std::isfinite(inside) ? std::clamp(inside * 0.5f, 0.0f, 1.0f) : 0.0f;
  return PerPixel([color, glow](const ShaderPixel& p) {
    return Lerp(Multiply(Multiply(p.source, p.tint), color), Color(1, 1, 1, 1), glow);
  });
}

// The drawn image as it is.
PixelProgram CopySource(const PropertyReader&) {
  return PerPixel([](const ShaderPixel& p) { return p.source; });
}

PixelProgram CoverDest(const PropertyReader& properties) {
  const Color color = properties.ColorOf("_Color");
  return PerPixel([color](const ShaderPixel&) { return color; });
}

// A bound texture tapped per pixel without a call: the values of BoundTexture::Sample. Made
// per run of pixels, so that a texture that changes between draws is seen as it is.
class Taps {
 public:
  explicit Taps(const BoundTexture& texture) : fallback_(texture.fallback) {
    const Image* image = texture.image;
    // Without texels channels_ stays 0 and At answers with the fallback.
    if (image == nullptr || image->Empty()) return;
    const pixel_access::ImageView view = pixel_access::ViewOf(*image);
    if (image->Format() == PixelFormat::RGBA8) {
      channels_ = 4;
      rgba_ = pixel_access::TexelCache<4>(view);
    } else {
      channels_ = 3;
      rgb_ = pixel_access::TexelCache<3>(view);
    }
  }
  [[gnu::always_inline]] Color At(Vec2 uv) {
    const float u = std::isfinite(uv.x) ? uv.x : 0.0f;
    const float v = std::isfinite(uv.y) ? uv.y : 0.0f;
    if (channels_ == 4) return rgba_.At(u, v);
    if (channels_ == 3) return rgb_.At(u, v);
    return fallback_;
  }

 private:
  int channels_ = 0;  // 0: no texels, the fallback
  pixel_access::TexelCache<4> rgba_;
  pixel_access::TexelCache<3> rgb_;
  Color fallback_;
};

// Lerp(a, b, t) inlined: a + (b - a) * t with t clamped to 0..1.
[[gnu::always_inline]] inline Color Mix(const Color& a, const Color& b, float t) {
  // Not-a-number fails both tests and stays, so a share taken from a property has to be made
  // finite first, as MixShare does.
  t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  using namespace blend_detail;
  const Lanes x = ToLanes(a);
  return FromLanes(x + (ToLanes(b) - x) * t);
}

// Exact comparison is wanted: only a true 1 in each channel makes the multiplication a no-op that
// may be left out.
bool IsWhite(const Color& c) { return c.r == 1.0f && c.g == 1.0f && c.b == 1.0f && c.a == 1.0f; }

// The composite x "_Color": white (unset, as in a bake) leaves it as it is; a surface that
// shows the canvas fades out with the colour's alpha.
PixelProgram CanvasCleanEffectSave(const PropertyReader& properties) {
  const Color color = properties.ColorOf("_Color");
  // Exactly 1 switches the mix on; 0.5 or 2 counts as off, and so does the declared default of 0.
  if (properties.Float("_BeginDraw") != 1.0f) {
    if (IsWhite(color)) return CopySource(properties);
    return PerPixel([color](const ShaderPixel& p) { return Multiply(p.source, color); });
  }
  // A BoundTexture points at its image and does not hold the texels, so the image has to outlive
  // the program's runs.
  const BoundTexture target = properties.Texture("_TargetTex");
  const BoundTexture mask = properties.Texture("_DrawTex");
  const bool tinted = !IsWhite(color);
  return [target, mask, color, tinted](const PixelRun& run) {
    Taps target_taps(target), mask_taps(mask);
    for (ShaderPixel* p = run.pixels; p != run.pixels + run.count; ++p) {
      // Only the mask's alpha counts: 0 keeps the source, 1 shows the target, and 0.25 moves a
      // quarter of the way.
      const Color mixed = Mix(p->source, target_taps.At(p->uv), mask_taps.At(p->uv).a);
      p->destination = tinted ? Multiply(mixed, color) : mixed;
    }
  };
}

// A value of 0..1 for a mix; anything else (a value set out of range, not a number) is held
// to the range, not a number to 0.
float MixShare(float t) { return std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f; }

// Hair that is washed: "_MainTex" as it is, mixed towards "_RinsedTex" by "_Lerp_01" and the
// result towards "_DriedTex" by "_Lerp_02", x tint x "_Color", replacing the destination.
PixelProgram HairBlend(const PropertyReader& properties) {
  const BoundTexture rinsed = properties.Texture("_RinsedTex");
  const BoundTexture dried = properties.Texture("_DriedTex");
  const float to_rinsed = MixShare(properties.Float("_Lerp_01"));
  const float to_dried = MixShare(properties.Float("_Lerp_02"));
  const Color color = properties.ColorOf("_Color");
  return [rinsed, dried, to_rinsed, to_dried, color](const PixelRun& run) {
    Taps rinsed_taps(rinsed), dried_taps(dried);
    for (ShaderPixel* p = run.pixels; p != run.pixels + run.count; ++p) {
      // The order matters, as the second mix works on the result of the first. With source 0,
      // rinsed 0.4, dried 1 and both shares 0.5, wet is 0.2 and look is 0.6; a dried share of 1
      // hides the rinsed texture whatever its share.
      const Color wet = Mix(p->source, rinsed_taps.At(p->uv), to_rinsed);
      const Color look = Mix(wet, dried_taps.At(p->uv), to_dried);
      p->destination = Multiply(Multiply(look, p->tint), color);
    }
  };
}

PixelProgram IconBlend(const PropertyReader& properties) {
  const BoundTexture to = properties.Texture("_ToTex");
  const Color color = properties.ColorOf("_Color");
  const float progress = properties.Float("_Progress");
  const float t = std::isfinite(progress) ? std::clamp(progress, 0.0f, 1.0f) : 0.0f;
  return [to, color, t](const PixelRun& run) {
    Taps to_taps(to);
    for (ShaderPixel* p = run.pixels; p != run.pixels + run.count; ++p) {
      const Color mixed = Mix(p->source, to_taps.At(p->uv), t);
      // The pictures are mixed first and blended over once, so two opaque ones stay opaque
      // halfway. Two draws of alpha 0.5 over each other would cover only 0.75 and let the
      // destination through.
      p->destination = Over(Multiply(Multiply(mixed, p->tint), color), p->destination);
    }
  };
}

constexpr int kMaxBlurRadius = 64;

// A box of 2R + 1 texels along one axis of the source.
PixelProgram BoxBlur(const PropertyReader& properties, bool vertical) {
  // Blurring each axis in its own pass costs 2 x (2R + 1) samples a pixel where a square box would
  // take (2R + 1) squared: 10 against 25 for R = 2.
  const float spread = properties.Float("_DownSampleValue");
  // std::lround takes halves away from zero, so 2.5 gives R = 3 and seven texels; a negative value
  // ends at 0.
  const int radius = std::isfinite(spread)
                         ? std::clamp(static_cast<int>(std::lround(spread)), 0, kMaxBlurRadius)
                         : 0;
  return PerPixel([radius, vertical](const ShaderPixel& p) {
    const Image* image = p.source_image;
    // p.source already holds the sample at p.uv, so with R = 0 or no image to step through it is
    // the answer.
    if (image == nullptr || image->Empty() || radius == 0) return p.source;
    // One texel of the source image in uv units, whatever the target's size: 0.25 for a height of
    // 4.
    const Vec2 step =
        vertical ? Vec2(0.0f, 1.0f / image->Height()) : Vec2(1.0f / image->Width(), 0.0f);
    Color sum(0.0f, 0.0f, 0.0f, 0.0f);
    for (int k = -radius; k <= radius; ++k) {
      const Vec2 uv = p.uv + step * static_cast<float>(k);
      const Color c = image->Sample(uv.x, uv.y);
      sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a};
    }
    const float n = static_cast<float>(2 * radius + 1);
    return Color(sum.r / n, sum.g / n, sum.b / n, sum.a / n);
  });
}

}  // namespace

void RegisterBuiltinShaders(ShaderRegistry& registry) {
  const auto tinted = [](std::string_view name) {
    return Shader2D(std::string(name), {Texture("_MainTex"), ColorProperty("_Color")},
                    {TintedOver})
        .SetRenderQueue(kRenderQueueTransparent)
        .SetTintedSource("_Color");
  };
  registry.Register(tinted(kDrawTextureShader));
  registry.Register(tinted(kSpriteShader));
  registry.Register(tinted(kColorShader));
  registry.Register(Shader2D(std::string(kCoverDestShader),
                             {Texture("_MainTex"), ColorProperty("_Color")}, {CoverDest}));
  // With "_DrawTex" unset the clear fallback keeps the source; a white one would show "_TargetTex"
  // everywhere.
  registry.Register(Shader2D(std::string(kCanvasCleanEffectSaveShader),
                             {Texture("_MainTex"), Texture("_TargetTex"),
                              Texture("_DrawTex", kClear), FloatProperty("_BeginDraw", 0.0f),
                              ColorProperty("_Color")},
                             {CanvasCleanEffectSave})
                        .SetRenderQueue(kRenderQueueTransparent));
  registry.Register(Shader2D(std::string(kScratchShader), {Texture("_MainTex")}, {SourceTintOver})
                        .SetRenderQueue(kRenderQueueTransparent)
                        .SetTintedSource(""));
  registry.Register(
      Shader2D(std::string(kFluidWaveShader),
               {Texture("_MainTex"), ColorProperty("_Color"), FloatProperty("_Smooth", 0.0f)},
               {TintedOver})
          .SetRenderQueue(kRenderQueueTransparent)
          .SetTintedSource("_Color"));
  // SetTintedSource is given the colour that the program multiplies into the source. Shaders whose
  // result is more than that product, such as the ones mixing in a second texture, leave it out.
  registry.Register(Shader2D(std::string(kUnlitShader),
                             {Texture("_MainTex"), ColorProperty("_Color")}, {TintedReplace})
                        .SetTintedSource("_Color"));
  registry.Register(Shader2D(std::string(kRimLightShader),
                             {Texture("_MainTex"), ColorProperty("_Color"), FloatProperty("_Rim", 0.0f),
                              FloatProperty("_Inside", 0.0f)},
                             {RimLight}));
  const auto vector = [](std::string name) {
    return ShaderPropertyDecl{std::move(name), ShaderPropertyKind::Vector, kClear};
  };
  registry.Register(Shader2D(std::string(kWaterShader),
                             {Texture("_MainTex"), ColorProperty("_Color"), vector("_GDirectionAB"),
                              vector("_GDirectionCD"), vector("_GAmplitude"), vector("_GFrequency"),
                              vector("_GSteepness"), vector("_GSpeed"), Texture("_RefractionTex")},
                             {TintedOver})
                        .SetRenderQueue(kRenderQueueTransparent)
                        .SetTintedSource("_Color"));
  registry.Register(Shader2D(std::string(kSpriteSheetShader), {Texture("_MainTex"), ColorProperty("_Color")},
                             {TintedReplace})
                        .SetTintedSource("_Color"));
  registry.Register(Shader2D(std::string(kIconBlendShader),
                             {Texture("_MainTex"), Texture("_ToTex"), FloatProperty("_Progress", 0.0f),
                              ColorProperty("_Color")},
                             {IconBlend})
                        .SetRenderQueue(kRenderQueueTransparent));
  registry.Register(Shader2D(std::string(kHairBlendShader),
                             {Texture("_MainTex"), Texture("_RinsedTex"), Texture("_DriedTex"),
                              FloatProperty("_Lerp_01", 0.0f), FloatProperty("_Lerp_02", 0.0f),
                              ColorProperty("_Color")},
                             {HairBlend}));
  // A program's position in the list is its pass number, so the order is part of the shader's use.
  // The lambdas fix the axis because a list entry takes just the reader.
  registry.Register(Shader2D(std::string(kBoxBlurShader),
                             {Texture("_MainTex"), FloatProperty("_DownSampleValue", 0.0f)},
                             {CopySource, [](const PropertyReader& p) { return BoxBlur(p, true); },
                              [](const PropertyReader& p) { return BoxBlur(p, false); }}));
}

}  // namespace eng
