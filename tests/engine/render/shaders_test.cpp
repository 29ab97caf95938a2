/*
 * Checks the built-in shaders by drawing small images and comparing the pixels with results worked
 * out by hand. The fixture registers them in a registry of its own; each test looks a shader up
 * there, sets its properties, and either draws through DrawImage and CopyImage or binds a pass and
 * runs it on pixels directly. Binding is where properties are read and faults appear, before any
 * pixel is shaded. The last test covers the property container alone, without any shader.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

#include "engine/render/blend.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/draw2d.h"
#include "engine/testing/log_capture.h"
#include "image_fixtures.h"

namespace eng {
namespace {

class Shaders : public ::testing::Test {
 protected:
  // A fresh registry for each test, so one that tries to register a shader cannot affect the
  // others.
  Shaders() { RegisterBuiltinShaders(registry_); }
  // Returns a reference, so a missing name has to throw: the gtest ASSERT macros work only in
  // functions returning void. The exception fails the test with the shader's name in it.
  const Shader2D& Get(std::string_view name) {
    const Shader2D* shader = registry_.Find(name);
    if (shader == nullptr) throw std::runtime_error("missing shader " + std::string(name));
    return *shader;
  }
  ShaderRegistry registry_;
};

// Two images agree when no channel differs by more than one step.
void ExpectNear(const Image& actual, const std::vector<Color32>& expected) {
  const std::vector<Color32> pixels = actual.GetPixels32();
  // Stops here on a size mismatch, since the loop indexes `expected` by the actual image's pixels.
  ASSERT_EQ(pixels.size(), expected.size());
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const Color32 a = pixels[i], e = expected[i];
    EXPECT_TRUE(std::abs(a.r - e.r) <= 1 && std::abs(a.g - e.g) <= 1 && std::abs(a.b - e.b) <= 1 &&
                std::abs(a.a - e.a) <= 1)
        << "pixel " << i << ": " << int(a.r) << "," << int(a.g) << "," << int(a.b) << ","
        << int(a.a) << " expected " << int(e.r) << "," << int(e.g) << "," << int(e.b) << ","
        << int(e.a);
  }
}

// Pixels are given row by row starting with row 0, and there must be w * h of them.
Image FromPixels(int w, int h, const std::vector<Color32>& pixels) {
  Image image(w, h);
  image.SetPixels32(pixels);
  return image;
}

TEST_F(Shaders, DeclareTheirPropertiesAndPasses) {
  struct Case {
    std::string_view shader;
    int passes;
    std::vector<std::pair<const char*, ShaderPropertyKind>> has;
    // Names the shader must not declare. Several are properties of other shaders in the table, so
    // a declaration put on the wrong shader is caught.
    std::vector<const char*> lacks;
  } cases[] = {
      {kDrawTextureShader,
       1,
       {{"_MainTex", ShaderPropertyKind::Texture}, {"_Color", ShaderPropertyKind::Color}},
       {"_TargetTex"}},
      {kColorShader,
       1,
       {{"_MainTex", ShaderPropertyKind::Texture}, {"_Color", ShaderPropertyKind::Color}},
       {"_Smooth"}},
      {kCoverDestShader, 1, {{"_Color", ShaderPropertyKind::Color}}, {"_DrawTex"}},
      {kCanvasCleanEffectSaveShader,
       1,
       {{"_MainTex", ShaderPropertyKind::Texture},
        {"_TargetTex", ShaderPropertyKind::Texture},
        {"_DrawTex", ShaderPropertyKind::Texture},
        {"_BeginDraw", ShaderPropertyKind::Float},
        {"_Color", ShaderPropertyKind::Color}},
       {"_IsBlendToTarget"}},
      {kScratchShader, 1, {{"_MainTex", ShaderPropertyKind::Texture}}, {"_Ref"}},
      {kFluidWaveShader,
       1,
       {{"_Color", ShaderPropertyKind::Color}, {"_Smooth", ShaderPropertyKind::Float}},
       {"_Rim"}},
      {kHairBlendShader,
       1,
       {{"_MainTex", ShaderPropertyKind::Texture},
        {"_RinsedTex", ShaderPropertyKind::Texture},
        {"_DriedTex", ShaderPropertyKind::Texture},
        {"_Lerp_01", ShaderPropertyKind::Float},
        {"_Lerp_02", ShaderPropertyKind::Float},
        {"_Color", ShaderPropertyKind::Color}},
       {"_Progress"}},
      {kBoxBlurShader, 3, {{"_DownSampleValue", ShaderPropertyKind::Float}}, {"_Color"}},
      {kUnlitShader,
       1,
       {{"_MainTex", ShaderPropertyKind::Texture}, {"_Color", ShaderPropertyKind::Color}},
       {"_DrawTex"}},
      {kSpriteShader,
       1,
       {{"_MainTex", ShaderPropertyKind::Texture}, {"_Color", ShaderPropertyKind::Color}},
       {"_DrawTex"}},
      {kRimLightShader,
       1,
       {{"_Color", ShaderPropertyKind::Color}, {"_Rim", ShaderPropertyKind::Float},
        {"_Inside", ShaderPropertyKind::Float}},
       {"_Smooth"}},
      {kWaterShader,
       1,
       {{"_GDirectionAB", ShaderPropertyKind::Vector}, {"_GDirectionCD", ShaderPropertyKind::Vector},
        {"_GAmplitude", ShaderPropertyKind::Vector}, {"_GFrequency", ShaderPropertyKind::Vector},
        {"_GSteepness", ShaderPropertyKind::Vector}, {"_GSpeed", ShaderPropertyKind::Vector},
        {"_RefractionTex", ShaderPropertyKind::Texture}},
       {"_Rim"}},
      {kSpriteSheetShader,
       1,
       {{"_MainTex", ShaderPropertyKind::Texture}, {"_Color", ShaderPropertyKind::Color}},
       {"_GSpeed"}},
      {kIconBlendShader,
       1,
       {{"_MainTex", ShaderPropertyKind::Texture},
        {"_ToTex", ShaderPropertyKind::Texture},
        {"_Progress", ShaderPropertyKind::Float},
        {"_Color", ShaderPropertyKind::Color}},
       {"_TargetTex"}},
  };
  for (const Case& c : cases) {
    const Shader2D& shader = Get(c.shader);
    EXPECT_EQ(shader.Name(), c.shader);
    EXPECT_EQ(shader.PassCount(), c.passes) << c.shader;
    EXPECT_TRUE(shader.Supported());
    for (const auto& [name, kind] : c.has) {
      ASSERT_TRUE(shader.HasProperty(name)) << c.shader << " " << name;
      // The lookup is dereferenced unchecked, which is why the presence check before it is an
      // ASSERT.
      EXPECT_EQ(shader.FindProperty(name)->kind, kind) << c.shader << " " << name;
    }
    for (const char* name : c.lacks)
      EXPECT_FALSE(shader.HasProperty(name)) << c.shader << " " << name;
  }
  EXPECT_EQ(registry_.Find("VnShader/Missing"), nullptr);
  // One for each row of the table above; a new built-in shader needs a row there and a higher
  // count here.
  EXPECT_EQ(registry_.Names().size(), 14u);
}

TEST_F(Shaders, ARegisteredNameIsKept) {
  testing::LogCapture log;
  // The rejected shader has no passes, so a pass count of 1 afterwards shows that the first
  // registration is still the one found.
  EXPECT_FALSE(registry_.Register(Shader2D(std::string(kCoverDestShader), {}, {})));
  EXPECT_EQ(Get(kCoverDestShader).PassCount(), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Shader \"VnShader/CoverDest\" is already registered"));
}

TEST_F(Shaders, ReadingAnUndeclaredPropertyIsAFault) {
  // Its property list is empty while its pass reads "_Color". The reader throws as the pass is
  // bound, so the mistake shows even if no pixel is ever drawn.
  const Shader2D sloppy("Test/Sloppy", {}, {[](const PropertyReader& p) -> PixelProgram {
                          const Color c = p.ColorOf("_Color");
                          return PerPixel([c](const ShaderPixel&) { return c; });
                        }});
  EXPECT_THROW(sloppy.Bind(0, {}), std::logic_error);
  // The shader has a single pass, so only index 0 is valid.
  EXPECT_THROW(Get(kCoverDestShader).Bind(3, {}), std::out_of_range);
}

TEST_F(Shaders, DrawTextureBlendsTheTintedBrushOverTheDestination) {
  const Image brush = FromPixels(
      2, 2, {{255, 255, 255, 0}, {255, 255, 255, 128}, {255, 255, 255, 255}, {255, 255, 255, 64}});
  ShaderProperties properties;
  properties.SetColor("_Color", Color(1, 0, 0, 1));

  Image mask(2, 2);  // a cleared paint mask
  DrawImage(mask, {0, 0, 2, 2}, &brush, Get(kDrawTextureShader), properties);
  // The mask keeps full red even where its alpha is low: over a fully clear pixel the brush colour
  // is not darkened by its own alpha.
  ExpectNear(mask, {{0, 0, 0, 0}, {255, 0, 0, 128}, {255, 0, 0, 255}, {255, 0, 0, 64}});
  // The same stamp again covers part of what was left open. For alpha 128 that is 0.502 + 0.502 *
  // (1 - 0.502) = 0.752, or 192, and for 64 it gives 112. A pixel already at 0 or 255 does not
  // change.
  DrawImage(mask, {0, 0, 2, 2}, &brush, Get(kDrawTextureShader), properties);
  ExpectNear(
      mask,
      {{0, 0, 0, 0}, {255, 0, 0, 192}, {255, 0, 0, 255}, {255, 0, 0, 112}});  // stamps accumulate

  Image blue = testing::Filled(2, 2, Color(0, 0, 1, 1));
  // The tint's alpha scales the brush's: 0.5 * 128 / 255 is about 0.25, so that pixel gets 64 of
  // red and keeps 191 of blue. The destination is opaque and stays so.
  properties.SetColor("_Color", Color(1, 0, 0, 0.5f));
  DrawImage(blue, {0, 0, 2, 2}, &brush, Get(kDrawTextureShader), properties);
  ExpectNear(blue, {{0, 0, 255, 255}, {64, 0, 191, 255}, {128, 0, 127, 255}, {32, 0, 223, 255}});
}

TEST_F(Shaders, CoverDestWritesTheColourEverywhere) {
  Image target = testing::PatternImage(4, 4);
  ShaderProperties properties;
  // Alpha 0 would leave the pattern unchanged if the shader blended. The expected pixels hold the
  // colour and its zero alpha exactly, so this is a plain overwrite: 0.2 * 255 = 51, and likewise
  // 102 and 153.
  properties.SetColor("_Color", Color(0.2f, 0.4f, 0.6f, 0.0f));
  DrawImage(target, {0, 0, 4, 4}, nullptr, Get(kCoverDestShader), properties);
  EXPECT_EQ(target.GetPixels32(), std::vector<Color32>(16, Color32(51, 102, 153, 0)));
  DrawImage(target, {0, 0, 4, 4}, nullptr, Get(kCoverDestShader), {});
  EXPECT_EQ(target.GetPixel32(2, 2), Color32(255, 255, 255, 255)) << "unset colour reads white";
}

TEST_F(Shaders, CanvasCleanEffectSaveMixesTowardsTheTargetByTheMask) {
  const Image base =
      FromPixels(2, 2, {{0, 0, 0, 255}, {0, 0, 0, 255}, {100, 50, 0, 255}, {0, 0, 0, 255}});
  const Image look = testing::Filled(2, 2, Color(1, 1, 1, 1));
  // Only the mask's alpha counts. The first pixel has colour but no alpha and reveals nothing, and
  // the last gives 64 / 255 of the way to white whatever its red says.
  const Image mask =
      FromPixels(2, 2, {{9, 9, 9, 0}, {0, 0, 0, 128}, {0, 0, 0, 255}, {255, 0, 0, 64}});
  ShaderProperties properties;
  properties.SetTexture("_MainTex", &base);
  properties.SetTexture("_TargetTex", &look);
  properties.SetTexture("_DrawTex", &mask);
  properties.SetFloat("_BeginDraw", 1.0f);

  Image baked(2, 2);
  CopyImage(base, baked, Get(kCanvasCleanEffectSaveShader), properties);
  ExpectNear(baked,
             {{0, 0, 0, 255}, {128, 128, 128, 255}, {255, 255, 255, 255}, {64, 64, 64, 255}});

  // The switch is off at 0.5 as well as at 0. The target is not mixed in by half; the base comes
  // through unchanged.
  for (float begin : {0.0f, 0.5f}) {
    properties.SetFloat("_BeginDraw", begin);
    CopyImage(base, baked, Get(kCanvasCleanEffectSaveShader), properties);
    EXPECT_EQ(baked, base) << begin;
  }
  properties.SetFloat("_BeginDraw", 1.0f);
  // A texture set to null must behave like a mask with alpha 0 everywhere.
  properties.SetTexture("_DrawTex", nullptr);
  CopyImage(base, baked, Get(kCanvasCleanEffectSaveShader), properties);
  EXPECT_EQ(baked, base) << "no mask: nothing revealed";
}

// The bake runs its taps inline and keeps the four texels that taps share; each result must
// be the plain formula's, bit for bit, whatever the sizes (magnified, same size, shrunk), the
// formats and the order of the taps (rows of a draw, or pixels of several rows in one run).
TEST_F(Shaders, CanvasCleanEffectSaveGivesThePlainFormulaBitForBit) {
  const Image base = testing::NoiseImage(16, 16, PixelFormat::RGBA8, 1);
  ShaderProperties properties;
  properties.SetTexture("_MainTex", &base);
  properties.SetFloat("_BeginDraw", 1.0f);
  const Image looks[] = {testing::NoiseImage(3, 5, PixelFormat::RGB8, 2), testing::NoiseImage(16, 16, PixelFormat::RGBA8, 3),
                         testing::NoiseImage(40, 24, PixelFormat::RGBA8, 4)};
  const Image masks[] = {testing::NoiseImage(16, 16, PixelFormat::RGBA8, 5), testing::NoiseImage(5, 3, PixelFormat::RGB8, 6)};
  // Along rows, the same texel centre twice, then scattered taps, some outside 0..1.
  std::vector<ShaderPixel> pixels;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      ShaderPixel p;
      p.uv = Vec2((x + 0.5f) / 16, (y + 0.5f) / 16);
      // The program is called directly below, without CopyImage, so the source colour it would
      // have been given has to be filled in here.
      p.source = base.GetPixel(x, y);
      pixels.push_back(p);
    }
  }
  // Pixel 17 is x 1, y 1 and follows the last pixel of the grid, so the taps jump back across the
  // image. Texels kept from the previous tap must not be used for it.
  pixels.push_back(pixels[17]);
  // A fixed seed and unsigned arithmetic that wraps give the same scattered taps in every run, so
  // a failing tap number can be reproduced.
  std::uint32_t seed = 99;
  for (int i = 0; i < 300; ++i) {
    seed = seed * 1664525u + 1013904223u;
    ShaderPixel p;
    // The top 12 bits and the low 12 bits each give 0 to 4095, so u runs from -0.1 to about 1.26
    // and v from 0 to 1.17. That puts taps beyond both sides in u and past the upper edge in v.
    p.uv = Vec2(static_cast<float>(seed >> 20) / 3000.0f - 0.1f, static_cast<float>(seed & 0xfff) / 3500.0f);
    p.source = Color(0.1f, 0.2f, 0.3f, 0.4f);
    pixels.push_back(p);
  }
  for (const Image& look : looks) {
    for (const Image& mask : masks) {
      properties.SetTexture("_TargetTex", &look);
      properties.SetTexture("_DrawTex", &mask);
      // The program writes its results into the run, so each pairing starts from a fresh copy and
      // the expected values are computed from the untouched `pixels`.
      std::vector<ShaderPixel> run = pixels;
      // All 557 pixels go through in one call, so whatever is kept between taps carries over
      // across rows and into the scattered part.
      Get(kCanvasCleanEffectSaveShader).Bind(0, properties)(PixelRun{run.data(), static_cast<int>(run.size())});
      for (std::size_t i = 0; i < run.size(); ++i) {
        const Vec2 uv = pixels[i].uv;
        // The plain formula: the source moved towards the look by the mask's alpha, with both
        // images sampled at the same place.
        const Color want = Lerp(pixels[i].source, look.Sample(uv.x, uv.y), mask.Sample(uv.x, uv.y).a);
        const Color got = run[i].destination;
        // Compared with == on purpose, as a tolerance would hide a shortcut that rounds
        // differently. The ASSERT stops at the first tap that differs instead of reporting
        // hundreds.
        ASSERT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b && got.a == want.a)
            << look.Width() << " x " << look.Height() << " look, " << mask.Width() << " mask, tap " << i;
      }
    }
  }
}

TEST_F(Shaders, ColorTintsAndFollowsAlpha) {
  const Image picture = testing::Filled(2, 2, Color(0, 0, 0, 1));
  ShaderProperties properties;
  properties.SetColor("_Color", Color(1, 1, 1, 0.25f));
  // A fade: the picture, then the colour over it.
  Image screen(2, 2);
  CopyImage(picture, screen);
  // Without an image the shader draws the plain colour: a quarter of white over black is 0.25 *
  // 255, or 64, and the opaque picture keeps its alpha.
  DrawImage(screen, {0, 0, 2, 2}, nullptr, Get(kColorShader), properties);
  EXPECT_EQ(screen.GetPixel32(1, 1), Color32(64, 64, 64, 255));
  // A textured quad fading out over the scene.
  Image scene = testing::Filled(2, 2, Color(0, 0, 1, 1));
  const Image splash = testing::Filled(2, 2, Color(1, 1, 0, 1));
  // With an image the colour multiplies it, so yellow arrives at a quarter strength: 64 of red and
  // green, and three quarters of the scene's blue, 191.
  DrawImage(scene, {0, 0, 2, 2}, &splash, Get(kColorShader), properties);
  EXPECT_EQ(scene.GetPixel32(0, 0), Color32(64, 64, 191, 255));
}

TEST_F(Shaders, ScratchAndFluidWaveBlendTheirColours) {
  ShaderPixel pixel;
  // This shader takes its colour from the pixel's tint, not from a property, so it is bound with
  // none. Half green over opaque red gives half of each and stays opaque.
  pixel.tint = Color(0, 1, 0, 0.5f);
  pixel.destination = Color(1, 0, 0, 1);
  const Color ribbon = Shade(Get(kScratchShader).Bind(0, {}), pixel);
  EXPECT_FLOAT_EQ(ribbon.r, 0.5f);
  EXPECT_FLOAT_EQ(ribbon.g, 0.5f);
  EXPECT_FLOAT_EQ(ribbon.a, 1.0f);

  Image target = testing::Filled(2, 2, Color(0, 0, 0, 1));
  ShaderProperties properties;
  properties.SetColor("_Color", Color(0.1f, 0.8f, 1.0f, 0.9f));
  properties.SetFloat("_Smooth", 5.0f);
  DrawImage(target, {0, 0, 2, 2}, nullptr, Get(kFluidWaveShader), properties);
  // The colour at alpha 0.9 over black: 0.1 * 0.9 * 255 is 23, 0.8 gives 184 and 1.0 gives 230.
  EXPECT_EQ(target.GetPixel32(0, 1), Color32(23, 184, 230, 255));
}

TEST_F(Shaders, BlurPassesAreBoxFilters) {
  const Color32 clear(0, 0, 0, 0), white(255, 255, 255, 255), third(85, 85, 85, 85),
      fifth(51, 51, 51, 51);
  const Image row = FromPixels(5, 1, {clear, clear, white, clear, clear});
  const Image column = FromPixels(1, 5, {clear, clear, white, clear, clear});
  const Shader2D& blur = Get(kBoxBlurShader);
  ShaderProperties properties;
  // Radius 1 averages three texels, so the single white one spreads to itself and its two
  // neighbours at 255 / 3 = 85. Alpha is averaged like the colours.
  properties.SetFloat("_DownSampleValue", 0.75f);  // radius 1

  Image out(5, 1);
  // The last argument picks the pass: 2 blurs along rows, 1 along columns, and 0 copies.
  CopyImage(row, out, blur, properties, 2);
  ExpectNear(out, {clear, third, third, third, clear});
  // Taps above and below a one-row image read that same row, and the average is the row itself. If
  // taps beyond the edge read as clear, the white texel would fall to a third.
  CopyImage(row, out, blur, properties, 1);
  EXPECT_EQ(out, row) << "the vertical pass leaves a single row alone";
  Image tall(1, 5);
  CopyImage(column, tall, blur, properties, 1);
  ExpectNear(tall, {clear, third, third, third, clear});

  // With radius 2 the window is five texels wide, so every position in this row of five takes in
  // the white one in the middle: 255 / 5 = 51.
  properties.SetFloat("_DownSampleValue", 1.75f);  // radius 2
  CopyImage(row, out, blur, properties, 2);
  ExpectNear(out, {fifth, fifth, fifth, fifth, fifth});
  CopyImage(row, out, blur, properties, 0);
  EXPECT_EQ(out, row) << "pass 0 copies";

  // Downsampling: a 1024 x 768 picture through pass 0 into a quarter-size target.
  Image big = testing::Filled(1024, 768, Color(0.5f, 0.5f, 0.5f, 1));
  // The target is 256 x 192, so CopyImage scales the picture to the destination's size. A flat
  // grey of 0.5 must stay flat, and it rounds to 128.
  Image small(1024 >> 2, 768 >> 2);
  CopyImage(big, small, blur, properties, 0);
  EXPECT_EQ(small.GetPixel32(100, 100), Color32(128, 128, 128, 255));
}

TEST(ShaderProperties, HoldOneValueANameAndFallBack) {
  ShaderProperties properties;
  const Image texture(1, 1);
  properties.SetFloat("_BeginDraw", 1.0f);
  properties.SetColor("_Color", Color(1, 0, 0, 1));
  properties.SetVector("_Offset", Vec4(1, 2, 3, 4));
  properties.SetTexture("_MainTex", &texture);
  // A null texture is still an entry: Has and KindOf report it below, unlike a name that was never
  // set.
  properties.SetTexture("_TargetTex", nullptr);

  EXPECT_EQ(properties.GetFloat("_BeginDraw"), 1.0f);
  EXPECT_EQ(properties.GetFloat("_Color", -1.0f), -1.0f) << "another kind reads the fallback";
  EXPECT_EQ(properties.GetVector("_Color"), Vec4(1, 0, 0, 1)) << "colours read as vectors";
  // Vectors read back as colours without being limited to 1.
  EXPECT_EQ(properties.GetColor("_Offset"), Color(1, 2, 3, 4));
  EXPECT_EQ(properties.GetTexture("_MainTex"), &texture);
  EXPECT_TRUE(properties.Has("_TargetTex"));
  EXPECT_EQ(properties.GetTexture("_TargetTex"), nullptr);
  EXPECT_EQ(properties.KindOf("_TargetTex"), ShaderPropertyKind::Texture);
  EXPECT_FALSE(properties.KindOf("_Missing").has_value());

  // Setting a name again with another kind replaces the entry, so a name never holds a colour and
  // a float together.
  properties.SetFloat("_Color", 0.5f);
  EXPECT_EQ(properties.KindOf("_Color"), ShaderPropertyKind::Float);
  properties.Remove("_Color");
  EXPECT_FALSE(properties.Has("_Color"));
}

}  // namespace
}  // namespace eng
