// Draws of a tinted source over the destination are shaded in one loop of their own; each must
// leave the bytes that the shader's pass program leaves.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/builtin_shaders.h"
#include "engine/render/draw2d.h"
#include "image_fixtures.h"

namespace eng {
namespace {

// The same pass without the declaration, so that DrawImage runs its program.
Shader2D ThroughProgram(const Shader2D& shader, const ShaderProperties& properties) {
  return Shader2D(shader.Name() + " (program)", shader.Properties(),
                  {[&shader, &properties](const PropertyReader&) { return shader.Bind(0, properties); }});
}

struct Brush {
  const char* name;
  Image image;
  bool none = false;  // draw without a source (opaque white)
};

// Noise colours under an alpha of 1 - distance from the centre: clear corners, an opaque
// centre (when `hard`, alpha is only 0 or 255: 255 nearer the centre than `radius`; at 2, everywhere).
Image RoundBrush(int width, int height, bool hard, std::uint32_t seed, float radius = 0.8f) {
  Image brush = testing::NoiseImage(width, height, PixelFormat::RGBA8, seed);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float d = std::hypot((x + 0.5f) / width - 0.5f, (y + 0.5f) / height - 0.5f) * 2.0f;
      const float alpha = hard ? (d < radius ? 1.0f : 0.0f) : std::clamp(1.2f - d, 0.0f, 1.0f);
      Color32 c = brush.GetPixel32(x, y);
      c.a = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
      brush.SetPixel32(x, y, c);
    }
  }
  return brush;
}

std::vector<Brush> Brushes() {
  std::vector<Brush> brushes;
  brushes.push_back({"soft 32x32", RoundBrush(32, 32, false, 1)});
  brushes.push_back({"hard 17x9", RoundBrush(17, 9, true, 2)});
  brushes.push_back({"noise 33x31", testing::NoiseImage(33, 31, PixelFormat::RGBA8, 3)});
  // Every texel opaque, as the game's own brush: whole runs of opaque shades.
  brushes.push_back({"opaque 16x16", RoundBrush(16, 16, true, 6, /*radius=*/2.0f)});
  brushes.push_back({"noise RGB 3x5", testing::NoiseImage(3, 5, PixelFormat::RGB8, 4)});
  brushes.push_back({"noise RGB 32x32", testing::NoiseImage(32, 32, PixelFormat::RGB8, 5)});
  brushes.push_back({"one texel", testing::Filled(1, 1, Color(1.0f, 0.5f, 0.0f, 0.8f))});
  // One texel value throughout: the game's own brush (opaque white), an opaque colour and a
  // translucent one, whose stamps are filled a row at a time where the rounding allows.
  brushes.push_back({"white 16x16", testing::Filled(16, 16, Color(1.0f, 1.0f, 1.0f, 1.0f))});
  brushes.push_back({"opaque colour 5x7", testing::Filled(5, 7, Color(0.6f, 0.3f, 0.9f, 1.0f))});
  brushes.push_back({"translucent colour 8x8", testing::Filled(8, 8, Color(0.2f, 0.7f, 0.4f, 0.5f))});
  // Opaque, one colour but for its last texel (its first row mixes alike across).
  Image odd = testing::Filled(8, 8, Color(0.9f, 0.1f, 0.2f, 1.0f));
  odd.SetPixel(7, 7, Color(0.1f, 0.3f, 0.8f, 1.0f));
  brushes.push_back({"one odd texel 8x8", std::move(odd)});
  // Texels of 3: mixed along x, some columns come out a hair under 3 and some over, which
  // at a colour of 0.5 (1.5 a byte) round to 1 and to 2 in one row.
  brushes.push_back({"dark 37x4", testing::Filled(37, 4, Color(3.0f / 255.0f, 3.0f / 255.0f, 3.0f / 255.0f, 1.0f))});
  brushes.push_back({"none", Image(6, 7), true});
  return brushes;
}

std::string Describe(const char* shader, const Brush& brush, PixelFormat target, Vec2 centre, Vec2 scale,
                     const Color& color) {
  std::ostringstream text;
  text << shader << ", " << brush.name << " into " << PixelFormatName(target) << " at " << centre.x << ","
       << centre.y << " scaled " << scale.x << "x" << scale.y << ", colour " << color.r << " " << color.g << " "
       << color.b << " " << color.a;
  return text.str();
}

TEST(TintedOver, StampsLeaveTheBytesOfThePassProgram) {
  ShaderRegistry registry;
  RegisterBuiltinShaders(registry);
  const Shader2D& shader = *registry.Find(kDrawTextureShader);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Centres inside at fractions of a pixel, half outside each border and a corner, and on
  // whole and half pixels (an even and an odd brush then sit on whole pixels).
  const Vec2 centres[] = {{20.3f, 17.8f}, {-3.4f, 20.1f}, {62.7f, 10.5f}, {30.25f, -2.2f},
                          {31.6f, 47.6f}, {0.5f, 0.5f},   {20.0f, 20.0f}, {21.5f, 20.5f}};
  const Vec2 scales[] = {{1.0f, 1.0f}, {2.0f, 2.0f}, {1.2f, 2.0f}, {2.2f, 2.2f}, {0.5f, 0.7f}};
  const Color colors[] = {{1, 1, 1, 1},          {1, 0, 0, 1},      {0.3f, 0.8f, 0.5f, 0.6f},
                          {1, 1, 1, 0},          {0.2f, 0.4f, 0.9f, 0.01f}, {nan, 0.5f, 0.5f, 1},
                          {0.5f, 0.5f, 0.5f, nan}, {0.8f, 0.6f, 0.4f, 1e-33f},
                          // Alpha over 1 clamps to opaque; shades out of range still round as the program's.
                          {2.0f, -0.5f, inf, 1.5f}, {0.6f, 0.1f, 0.9f, 0.9999f},
                          // Channels of 0 (and -0) shade nothing, opaque or not.
                          {0.0f, 0.7f, -0.0f, 0.8f}, {0.0f, 0.0f, 0.9f, 1.0f},
                          // Shades of white on a half byte (127.5): a mix a hair under or over a
                          // texel's value rounds to another byte.
                          {0.5f, 0.5f, 0.5f, 1.0f}, {-1.0f, 0.25f, 0.75f, 1.0f}};
  int draws = 0, wrong = 0;
  std::string first_wrong;
  for (const Brush& brush : Brushes()) {
    for (PixelFormat format : {PixelFormat::RGBA8, PixelFormat::RGB8}) {
      // Every byte value under the stamps, alpha included.
      const Image before = testing::NoiseImage(64, 48, format, 77);
      for (const Color& color : colors) {
        ShaderProperties properties;
        properties.SetColor("_Color", color);
        const Shader2D program = ThroughProgram(shader, properties);
        for (const Vec2 centre : centres) {
          for (const Vec2 scale : scales) {
            const PixelRect rect =
                PixelRect::Centred(centre, scale.x * brush.image.Width(), scale.y * brush.image.Height());
            const Image* source = brush.none ? nullptr : &brush.image;
            Image fast = before, generic = before;
            DrawImage(fast, rect, source, shader, properties);
            DrawImage(generic, rect, source, program, properties);
            ++draws;
            if (fast != generic && wrong++ == 0) {
              first_wrong = Describe(shader.Name().c_str(), brush, format, centre, scale, color) + ": " +
                            std::to_string(testing::ChangedPixels(fast, generic)) + " pixels differ";
            }
          }
        }
      }
    }
  }
  EXPECT_EQ(wrong, 0) << "of " << draws << " draws; the first: " << first_wrong;
}

TEST(TintedOver, AStrokeOfStampsIsThePassProgramsStrokeInEveryShaderThatDeclaresIt) {
  ShaderRegistry registry;
  RegisterBuiltinShaders(registry);
  const Image brush = RoundBrush(15, 15, false, 9);
  int shaders = 0;
  for (const std::string& name : registry.Names()) {
    const Shader2D& shader = *registry.Find(name);
    if (!shader.TintedSource() || !IsTransparentQueue(shader.RenderQueue())) continue;
    ++shaders;
    ShaderProperties properties;
    if (!shader.TintedSource()->empty()) properties.SetColor(*shader.TintedSource(), Color(0.9f, 0.3f, 0.6f, 0.7f));
    const Shader2D program = ThroughProgram(shader, properties);
    // Overlapping stamps, so that later ones blend over what earlier ones left (a mask
    // starting clear, as a paint mask does).
    Image fast(40, 30), generic(40, 30);
    for (int i = 0; i < 12; ++i) {
      const PixelRect rect = PixelRect::Centred(Vec2(3.7f + 3.1f * i, 15.0f + 9.0f * std::sin(i * 0.7f)), 15.0f * 1.3f, 15.0f);
      DrawImage(fast, rect, &brush, shader, properties);
      DrawImage(generic, rect, &brush, program, properties);
    }
    EXPECT_EQ(testing::ChangedPixels(fast, generic), 0) << name;
    EXPECT_GT(testing::ChangedPixels(fast, Image(40, 30)), 600) << name << ": the stroke paints";
  }
  EXPECT_GE(shaders, 3) << "the brush shaders declare their tinted source";
}

}  // namespace
}  // namespace eng
