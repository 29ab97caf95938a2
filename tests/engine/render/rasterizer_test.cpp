#include "engine/render/rasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/math/matrix.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/draw2d.h"
#include "image_fixtures.h"

namespace eng {
namespace {

const Color kBlack(0, 0, 0, 1);

// The vertex colour as the shaded colour.
void TintOnly(const PixelRun& run) {
  for (ShaderPixel* p = run.pixels; p != run.pixels + run.count; ++p) p->destination = p->tint;
}
void SourceOnly(const PixelRun& run) {
  for (ShaderPixel* p = run.pixels; p != run.pixels + run.count; ++p) p->destination = p->source;
}

RasterTarget Whole(Image& image, std::vector<float>* depth = nullptr) {
  RasterTarget t;
  t.color = &image;
  t.depth = depth ? depth->data() : nullptr;
  t.viewport = {0, 0, image.Width(), image.Height()};
  t.scissor = t.viewport;
  return t;
}

// A vertex at pixel (x, y) of a w x h viewport, depth z in NDC.
RasterVertex At(float x, float y, int w, int h, Color color = Color(1, 1, 1, 1), float z = 0.0f) {
  return {Vec4(x / w * 2 - 1, y / h * 2 - 1, z, 1), Vec2(x / w, y / h), color};
}

RasterState Flat(RasterBlend blend = RasterBlend::Opaque, CullMode cull = CullMode::Off) {
  return {cull, false, false, blend};
}

TEST(Rasterizer, TrianglesSharingAnEdgeCoverEachPixelOnce) {
  // A fan of triangles around an off-grid centre, drawn half transparent: a pixel covered
  // twice would come out darker or lighter than the rest.
  for (float cx : {8.0f, 8.5f, 7.3f}) {
    Image image = testing::Filled(16, 16, kBlack);
    std::vector<RasterVertex> v{At(cx, 7.7f, 16, 16, Color(1, 1, 1, 0.4f))};
    const int spokes = 7;
    for (int i = 0; i <= spokes; ++i) {
      const float a = 6.2831853f * i / spokes;
      v.push_back(At(cx + 20 * std::cos(a), 7.7f + 20 * std::sin(a), 16, 16, Color(1, 1, 1, 0.4f)));
    }
    std::vector<int> idx;
    for (int i = 1; i <= spokes; ++i) idx.insert(idx.end(), {0, i, i + 1});
    DrawTriangles(Whole(image), Flat(RasterBlend::AlphaBlend), v, idx, {}, TintOnly);
    const Color32 expected = ToColor32(Color(0.4f, 0.4f, 0.4f, 1));
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) ASSERT_EQ(image.GetPixel32(x, y), expected) << x << "," << y << " cx " << cx;
  }
}

TEST(Rasterizer, BackFacesAreCulledByTheClockwiseFrontConvention) {
  // Clockwise on the screen (y up): bottom left, top left, top right.
  const int n = 8;
  std::vector<RasterVertex> v{At(0, 0, n, n), At(0, 8, n, n), At(8, 8, n, n)};
  const std::vector<int> front{0, 1, 2}, back{0, 2, 1};
  struct Case {
    CullMode cull;
    const std::vector<int>* order;
    bool drawn;
  } cases[] = {{CullMode::Back, &front, true},  {CullMode::Back, &back, false},
               {CullMode::Front, &front, false}, {CullMode::Front, &back, true},
               {CullMode::Off, &back, true}};
  for (const Case& c : cases) {
    Image image = testing::Filled(n, n, kBlack);
    DrawTriangles(Whole(image), Flat(RasterBlend::Opaque, c.cull), v, *c.order, {}, TintOnly);
    EXPECT_EQ(image.GetPixel(1, 6) == Color(1, 1, 1, 1), c.drawn) << int(c.cull);
    EXPECT_EQ(image.GetPixel(6, 1), kBlack);  // below the diagonal: never covered
  }
}

TEST(Rasterizer, TheDepthTestKeepsTheNearerSurfaceWhateverTheOrder) {
  const int n = 4;
  for (bool near_first : {true, false}) {
    Image image = testing::Filled(n, n, kBlack);
    std::vector<float> depth(n * n, 1.0f);
    auto quad = [&](float z, Color color) {
      std::vector<RasterVertex> v{At(0, 0, n, n, color, z), At(0, 4, n, n, color, z),
                                  At(4, 4, n, n, color, z), At(4, 0, n, n, color, z)};
      const std::vector<int> idx{0, 1, 2, 2, 3, 0};
      DrawTriangles(Whole(image, &depth), {CullMode::Back, true, true, RasterBlend::Opaque}, v, idx, {},
                    TintOnly);
    };
    if (near_first) {
      quad(-0.5f, Color(1, 0, 0, 1));
      quad(0.5f, Color(0, 0, 1, 1));
    } else {
      quad(0.5f, Color(0, 0, 1, 1));
      quad(-0.5f, Color(1, 0, 0, 1));
    }
    EXPECT_EQ(image.GetPixel(2, 2), Color(1, 0, 0, 1));
    EXPECT_NEAR(depth[2 * n + 2], 0.25f, 1e-6f);
  }
}

TEST(Rasterizer, TrianglesCrossingTheNearPlaneOrFarOffScreenAreClippedNotLost) {
  const Mat4 projection = Perspective(90, 1, 1, 100);
  Image image = testing::Filled(32, 32, kBlack);
  std::vector<float> depth(32 * 32, 1.0f);
  // A floor running from behind the camera to far ahead, below the eye (clockwise from above).
  auto p = [&](float x, float y, float z) {
    return RasterVertex{projection * Vec4(x, y, z, 1), Vec2(0), Color(0, 1, 0, 1)};
  };
  const std::vector<RasterVertex> v{p(-5, -1, -5), p(-5, -1, 50), p(5, -1, 50), p(5, -1, -5)};
  const std::vector<int> idx{0, 1, 2, 2, 3, 0};
  DrawTriangles(Whole(image, &depth), {CullMode::Back, true, true, RasterBlend::Opaque}, v, idx, {},
                TintOnly);
  EXPECT_EQ(image.GetPixel(16, 2), Color(0, 1, 0, 1));   // the floor, near the bottom
  EXPECT_EQ(image.GetPixel(16, 30), kBlack);             // the sky
  // Huge and non-finite coordinates and indices past the end draw nothing wrong.
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<RasterVertex> wild{{Vec4(1e30f, 0, 0, 1)}, {Vec4(0, inf, 0, 1)}, {Vec4(0, 0, 0, 1e-30f)},
                                       At(0, 0, 32, 32), At(0, 1e6f, 32, 32), At(1e6f, 1e6f, 32, 32)};
  const std::vector<int> wild_idx{0, 1, 2, 3, 4, 5, 7, 8, 9, -1, 0, 1, 2, 3};
  Image other = testing::Filled(32, 32, kBlack);
  DrawTriangles(Whole(other), Flat(), wild, wild_idx, {}, TintOnly);
  EXPECT_EQ(other.GetPixel(1, 31), Color(1, 1, 1, 1));  // the one sane triangle, clipped
}

TEST(Rasterizer, TextureCoordinatesAreInterpolatedWithPerspective) {
  // A quad receding in depth: with perspective the texel halfway across the screen is
  // nearer the quad's near edge than its far one.
  const Mat4 projection = Perspective(90, 1, 0.5f, 100);
  Image texture(2, 1);
  texture.SetPixel(0, 0, Color(1, 0, 0, 1));
  texture.SetPixel(1, 0, Color(0, 0, 1, 1));
  // Runs across the whole view from x = -1 at depth 1 to x = 3 at depth 3 (NDC x = x / z):
  // u = 0.5 lies at x = 1, z = 2, NDC 0.5, not at the screen's middle.
  auto p = [&](float x, float y, float z, float u) {
    return RasterVertex{projection * Vec4(x, y, z, 1), Vec2(u, 0.5f), Color(1, 1, 1, 1)};
  };
  const std::vector<RasterVertex> v{p(-1, -0.9f, 1, 0), p(-1, 0.9f, 1, 0), p(3, 2.7f, 3, 1),
                                    p(3, -2.7f, 3, 1)};
  Image image = testing::Filled(40, 40, kBlack);
  DrawTriangles(Whole(image), Flat(), v, std::vector<int>{0, 1, 2, 2, 3, 0}, {&texture}, SourceOnly);
  // Screen x of u = 0.5: NDC 0.5 -> pixel 30. Left of it red dominates, right of it blue.
  const Color left = image.GetPixel(26, 20), right = image.GetPixel(34, 20);
  EXPECT_GT(left.r, left.b);
  EXPECT_GT(right.b, right.r);
  const Color mid = image.GetPixel(30, 20);
  EXPECT_NEAR(mid.r, mid.b, 0.1f);
}

TEST(Rasterizer, TheScissorAndTheViewportBoundTheDraw) {
  Image image = testing::Filled(8, 8, kBlack);
  RasterTarget t = Whole(image);
  t.viewport = {4, 0, 4, 4};  // NDC -1..1 lands in the bottom-right quarter
  t.scissor = {5, 0, 8, 8};
  const std::vector<RasterVertex> v{At(-10, -10, 1, 1), At(-10, 10, 1, 1), At(10, 10, 1, 1), At(10, -10, 1, 1)};
  DrawTriangles(t, Flat(), v, std::vector<int>{0, 1, 2, 2, 3, 0}, {}, TintOnly);
  int drawn = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) drawn += image.GetPixel(x, y) == Color(1, 1, 1, 1) ? 1 : 0;
  EXPECT_EQ(drawn, 12);  // columns 5..7, rows 0..3
  EXPECT_EQ(image.GetPixel(4, 0), kBlack);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// The inline tinted shading must give what the shaders that declare it compute.
TEST(Rasterizer, InlineTintedShadingMatchesTheProgramsThatDeclareIt) {
  ShaderRegistry registry;
  RegisterBuiltinShaders(registry);
  Image texture(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) texture.SetPixel(x, y, Color(0.3f * x, 0.5f * y, 0.9f, 0.25f + 0.3f * x));
  const Image rgb_texture = [&] {
    Image t(3, 2, PixelFormat::RGB8);
    CopyImage(texture, t);
    return t;
  }();
  // A power-of-two size, which repeating spans step in fixed point rather than wrap per pixel.
  Image square_texture(4, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) square_texture.SetPixel(x, y, Color(0.25f * x, 0.8f * y, 0.4f, 0.2f + 0.25f * x));
  struct Mapping {
    Vec2 scale, offset;
    bool repeat;
  };
  // The last keeps most rows' taps away from the texture's edges, where nothing is clamped.
  const Mapping mappings[] = {{Vec2(1.0f), Vec2(0.0f), false},
                              {Vec2(2.5f, 1.5f), Vec2(-0.3f, 0.2f), true},
                              {Vec2(0.6f, 0.5f), Vec2(0.2f, 0.25f), false}};
  const std::vector<RasterVertex> v{At(1, 1, 12, 12, Color(1, 0.5f, 0.2f, 0.9f)),
                                    At(2, 11, 12, 12, Color(0.2f, 1, 1, 0.4f)),
                                    At(11, 6, 12, 12, Color(1, 1, 1, 1))};
  const std::vector<int> idx{0, 1, 2};
  // The same triangle with a w of its own at each corner: interpolated with perspective.
  const std::vector<RasterVertex> deep = [&] {
    std::vector<RasterVertex> corners = v;
    for (std::size_t i = 0; i < corners.size(); ++i) corners[i].clip *= std::array{1.0f, 2.5f, 1.6f}[i];
    return corners;
  }();
  // Upright: along each row v stays the same, so a row's two texture rows are settled once.
  const std::vector<RasterVertex> upright{At(1, 1, 12, 12, Color(1, 0.5f, 0.2f, 0.9f)),
                                          At(1, 11, 12, 12, Color(0.2f, 1, 1, 0.4f)),
                                          At(11, 1, 12, 12, Color(1, 1, 1, 1))};
  // One colour at every corner, flat and with perspective: the tint is settled once a triangle.
  const std::vector<RasterVertex> one_tint = [&] {
    std::vector<RasterVertex> corners = v;
    for (RasterVertex& c : corners) c.color = Color(0.9f, 0.4f, 0.7f, 0.6f);
    return corners;
  }();
  const std::vector<RasterVertex> deep_one_tint = [&] {
    std::vector<RasterVertex> corners = deep;
    for (RasterVertex& c : corners) c.color = Color(0.9f, 0.4f, 0.7f, 0.6f);
    return corners;
  }();
  ShaderProperties values;
  values.SetColor("_Color", Color(0.8f, 0.6f, 1, 0.7f));
  int checked = 0;
  for (const std::string& name : registry.Names()) {
    const Shader2D& shader = *registry.Find(name);
    if (!shader.TintedSource()) continue;
    ++checked;
    const Color multiply = shader.TintedSource()->empty() ? Color(1, 1, 1, 1) : values.GetColor("_Color");
    for (RasterBlend blend : {RasterBlend::Opaque, RasterBlend::AlphaBlend})
      for (PixelFormat format : {PixelFormat::RGBA8, PixelFormat::RGB8})
        for (const Mapping& mapping : mappings)
        for (const std::vector<RasterVertex>* corners : {&v, &deep, &upright, &one_tint, &deep_one_tint})
        for (const Image* source : {static_cast<const Image*>(&texture), &rgb_texture, static_cast<const Image*>(&square_texture), static_cast<const Image*>(nullptr)})
        // Over clear (a screen's clear colour), partly covered and opaque pixels.
        for (float below : {0.0f, 0.5f, 1.0f}) {
          const RasterTexture sampled{source, mapping.scale, mapping.offset, mapping.repeat};
          Image a = testing::Filled(12, 12, Color(0.1f, 0.2f, 0.3f, below), format);
          Image b = a;
          DrawTriangles(Whole(a), Flat(blend), *corners, idx, sampled, shader.Bind(0, values));
          DrawTrianglesTinted(Whole(b), Flat(blend), *corners, idx, sampled, multiply);
          for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
              const Color32 pa = a.GetPixel32(x, y), pb = b.GetPixel32(x, y);
              // The inline shading runs in 8.8 fixed point: each channel may round the other way.
              ASSERT_LE(std::max({std::abs(pa.r - pb.r), std::abs(pa.g - pb.g), std::abs(pa.b - pb.b),
                                  std::abs(pa.a - pb.a)}),
                        1)
                  << name << " at " << x << "," << y;
            }
        }
  }
  EXPECT_GE(checked, 5);
}

// A texture drawn texel for pixel (or by whole texels) reads each texel as it stands: an opaque
// white tint copies it, clamped at the texture's edges or wrapped when it repeats.
TEST(Rasterizer, TexelAlignedTexturesCopyTheirTexels) {
  constexpr int kSize = 16;
  struct Mapping {
    const char* name;
    Vec2 scale, offset;
    bool repeat;
    int column_scale, column_offset, row_offset;  // texel (x * column_scale + column_offset, y + row_offset)
  };
  const Mapping mappings[] = {
      {"texel for pixel", Vec2(1.0f), Vec2(0.0f), false, 1, 0, 0},
      {"shifted past the edges", Vec2(1.0f), Vec2(3.0f / kSize, -2.0f / kSize), false, 1, 3, -2},
      {"every third texel", Vec2(3.0f, 1.0f), Vec2(0.0f), false, 3, 1, 0},
      {"mirrored", Vec2(-1.0f, 1.0f), Vec2(1.0f, 0.0f), false, -1, kSize - 1, 0},
      {"wrapped", Vec2(1.0f), Vec2(5.0f / kSize, 9.0f / kSize), true, 1, 5, 9},
  };
  const auto texel_at = [](int i, bool repeat) {
    return repeat ? ((i % kSize) + kSize) % kSize : std::clamp(i, 0, kSize - 1);
  };
  const std::vector<RasterVertex> quad{At(0, 0, kSize, kSize), At(0, kSize, kSize, kSize),
                                       At(kSize, kSize, kSize, kSize), At(kSize, 0, kSize, kSize)};
  const std::vector<int> idx{0, 1, 2, 2, 3, 0};
  for (PixelFormat source_format : {PixelFormat::RGBA8, PixelFormat::RGB8})
    for (PixelFormat target_format : {PixelFormat::RGBA8, PixelFormat::RGB8})
      for (const Mapping& m : mappings) {
        const Image texture = testing::NoiseImage(kSize, kSize, source_format, 7);
        Image image = testing::Filled(kSize, kSize, kBlack, target_format);
        DrawTrianglesTinted(Whole(image), Flat(), quad, idx, {&texture, m.scale, m.offset, m.repeat}, Color(1, 1, 1, 1));
        for (int y = 0; y < kSize; ++y)
          for (int x = 0; x < kSize; ++x) {
            Color32 expected = texture.GetPixel32(texel_at(x * m.column_scale + m.column_offset, m.repeat),
                                                  texel_at(y + m.row_offset, m.repeat));
            expected.a = 255;
            ASSERT_EQ(image.GetPixel32(x, y), expected) << m.name << " at " << x << "," << y;
          }
      }
  // Turned a quarter (u down the screen, v across it): the taps still fall on texel centres,
  // each pixel (x, y) reading texel (y, x).
  std::vector<RasterVertex> turned = quad;
  for (RasterVertex& corner : turned) corner.uv = Vec2(corner.uv.y, corner.uv.x);
  for (PixelFormat source_format : {PixelFormat::RGBA8, PixelFormat::RGB8}) {
    const Image texture = testing::NoiseImage(kSize, kSize, source_format, 13);
    Image image = testing::Filled(kSize, kSize, kBlack);
    DrawTrianglesTinted(Whole(image), Flat(), turned, idx, {&texture}, Color(1, 1, 1, 1));
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        Color32 expected = texture.GetPixel32(y, x);
        expected.a = 255;
        ASSERT_EQ(image.GetPixel32(x, y), expected) << "turned at " << x << "," << y;
      }
  }
  // A few 256ths of a texel off the centres (along both axes) the taps mix in the next column:
  // black columns beside white ones come out a little grey.
  {
    Image stripes(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) stripes.SetPixel32(x, y, x % 2 == 0 ? Color32(0, 0, 0, 255) : Color32(255, 255, 255, 255));
    Image image = testing::Filled(kSize, kSize, kBlack);
    DrawTrianglesTinted(Whole(image), Flat(), quad, idx, {&stripes, Vec2(1.0f), Vec2(3.0f / 256 / kSize)},
                        Color(1, 1, 1, 1));
    for (int x = 0; x + 1 < kSize; x += 2) {
      const int grey = image.GetPixel32(x, kSize / 2).r;
      EXPECT_TRUE(grey >= 2 && grey <= 4) << "column " << x << ": " << grey;
    }
  }
  // Blended over opaque pixels: an opaque source replaces them, a clear one leaves them as they were.
  const Image opaque_texture = testing::NoiseImage(kSize, kSize, PixelFormat::RGB8, 11);
  for (PixelFormat target_format : {PixelFormat::RGBA8, PixelFormat::RGB8})
    for (float alpha : {1.0f, 0.0f}) {
      Image below(kSize, kSize, target_format);
      CopyImage(testing::NoiseImage(kSize, kSize, PixelFormat::RGB8, 5), below);
      Image image = below;
      DrawTrianglesTinted(Whole(image), Flat(RasterBlend::AlphaBlend), quad, idx, {&opaque_texture}, Color(1, 1, 1, alpha));
      for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
          ASSERT_EQ(image.GetPixel32(x, y), (alpha == 1.0f ? opaque_texture : below).GetPixel32(x, y))
              << "alpha " << alpha << " at " << x << "," << y;
    }
}

// Pixels to draw over: noise alphas, with whole columns clear and opaque.
Image MixedCover(int width, int height, PixelFormat format) {
  Image below = testing::NoiseImage(width, height, PixelFormat::RGBA8, 9);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; x += 3) {
      Color32 c = below.GetPixel32(x, y);
      c.a = x % 2 == 0 ? 255 : 0;
      below.SetPixel32(x, y, c);
    }
  Image image(width, height, format);
  CopyImage(below, image);
  return image;
}

// Texel for pixel without a depth buffer the pixels go two at a time; with one, each alone. Both
// must give the same bytes, over clear, partly covered and opaque pixels.
TEST(Rasterizer, TexelForPixelCopiesTheSameWithAndWithoutADepthTest) {
  constexpr int kSize = 15;
  const std::vector<RasterVertex> quad{At(0, 0, kSize, kSize), At(0, kSize, kSize, kSize),
                                       At(kSize, kSize, kSize, kSize), At(kSize, 0, kSize, kSize)};
  const std::vector<int> idx{0, 1, 2, 2, 3, 0};
  for (PixelFormat source_format : {PixelFormat::RGBA8, PixelFormat::RGB8})
    for (PixelFormat target_format : {PixelFormat::RGBA8, PixelFormat::RGB8})
      for (RasterBlend blend : {RasterBlend::Opaque, RasterBlend::AlphaBlend})
        for (const Color& tint : {Color(1, 1, 1, 1), Color(0.9f, 0.5f, 0.2f, 0.6f)}) {
          const Image texture = testing::NoiseImage(kSize, kSize, source_format, 3);
          Image paired = MixedCover(kSize, kSize, target_format);
          Image single = paired;
          std::vector<float> depth(kSize * kSize, 1.0f);
          const RasterTexture sampled{&texture};
          DrawTrianglesTinted(Whole(paired), Flat(blend), quad, idx, sampled, tint);
          DrawTrianglesTinted(Whole(single, &depth), {CullMode::Off, true, false, blend}, quad, idx, sampled, tint);
          for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
              ASSERT_EQ(paired.GetPixel32(x, y), single.GetPixel32(x, y)) << x << "," << y;
        }
}

// Spans shade two pixels at a time where both are drawn and one at a time beside a pixel the
// depth test rejects. Every pixel must come out the same either way: drawn over a depth buffer
// that rejects a scattered few, the others match the draw without one byte for byte, for each
// kind of span (magnified, minified, turned, with perspective, a repeating texture of an odd
// size) and tint.
TEST(Rasterizer, PixelsComeOutTheSameWhicheverNeighboursTheDepthTestRejects) {
  constexpr int kWidth = 17, kHeight = 13;
  struct Case {
    const char* name;
    int texture_size;
    Vec2 scale, offset;
    bool repeat;
    float angle;                  // the uv turned about the centre, in radians
    std::array<float, 4> depths;  // each corner's w
  };
  const std::array<float, 4> flat{1, 1, 1, 1}, deep{1, 2.5f, 1.6f, 1.2f};
  const Case cases[] = {
      {"magnified", 4, Vec2(1.0f), Vec2(0.0f), false, 0.0f, flat},
      {"magnified past the edges", 4, Vec2(1.3f, 1.0f), Vec2(-0.15f, 0.0f), false, 0.0f, flat},
      {"minified", 40, Vec2(1.0f), Vec2(0.0f), false, 0.0f, flat},
      {"turned", 8, Vec2(1.0f), Vec2(0.0f), false, 0.4f, flat},
      {"with perspective", 8, Vec2(1.0f), Vec2(0.0f), false, 0.0f, deep},
      {"repeating, odd size", 5, Vec2(2.3f, 1.7f), Vec2(0.1f, 0.3f), true, 0.0f, flat},
      {"repeating with perspective", 8, Vec2(2.0f), Vec2(0.25f), true, 0.2f, deep},
  };
  const std::vector<int> idx{0, 1, 2, 2, 3, 0};
  const Color tints[][4] = {{Color(1, 1, 1, 1), Color(1, 1, 1, 1), Color(1, 1, 1, 1), Color(1, 1, 1, 1)},
                            {Color(0.9f, 0.5f, 0.2f, 0.6f), Color(0.9f, 0.5f, 0.2f, 0.6f),
                             Color(0.9f, 0.5f, 0.2f, 0.6f), Color(0.9f, 0.5f, 0.2f, 0.6f)},
                            {Color(1, 0.5f, 0.2f, 0.9f), Color(0.2f, 1, 1, 0.4f), Color(1, 1, 1, 1),
                             Color(0.6f, 0.3f, 0.8f, 0.7f)}};
  // Rejected: a scattered few, first and second of a pair alike, and whole pairs.
  const auto rejected = [](int x, int y) { return (x * 7 + y * 3) % 5 == 0 || (y == 6 && x >= 8 && x < 12); };
  for (const Case& c : cases)
    for (PixelFormat source_format : {PixelFormat::RGBA8, PixelFormat::RGB8})
      for (PixelFormat target_format : {PixelFormat::RGBA8, PixelFormat::RGB8})
        for (RasterBlend blend : {RasterBlend::Opaque, RasterBlend::AlphaBlend})
          for (const auto& tint : tints) {
            const Image texture = testing::NoiseImage(c.texture_size, c.texture_size, source_format, 21);
            std::vector<RasterVertex> quad{At(0, 0, kWidth, kHeight, tint[0]), At(0, kHeight, kWidth, kHeight, tint[1]),
                                           At(kWidth, kHeight, kWidth, kHeight, tint[2]),
                                           At(kWidth, 0, kWidth, kHeight, tint[3])};
            for (std::size_t i = 0; i < quad.size(); ++i) {
              const Vec2 centred = quad[i].uv - Vec2(0.5f);
              quad[i].uv = Vec2(0.5f) + Vec2(centred.x * std::cos(c.angle) - centred.y * std::sin(c.angle),
                                             centred.x * std::sin(c.angle) + centred.y * std::cos(c.angle));
              quad[i].clip *= c.depths[i];
            }
            const Image original = MixedCover(kWidth, kHeight, target_format);
            Image whole = original, scattered = original;
            std::vector<float> depth(kWidth * kHeight, 1.0f);
            for (int y = 0; y < kHeight; ++y)
              for (int x = 0; x < kWidth; ++x)
                if (rejected(x, y)) depth[static_cast<std::size_t>(y * kWidth + x)] = 0.0f;
            const RasterTexture sampled{&texture, c.scale, c.offset, c.repeat};
            DrawTrianglesTinted(Whole(whole), Flat(blend), quad, idx, sampled, Color(1, 1, 1, 1));
            DrawTrianglesTinted(Whole(scattered, &depth), {CullMode::Off, true, true, blend}, quad, idx, sampled,
                                Color(1, 1, 1, 1));
            for (int y = 0; y < kHeight; ++y)
              for (int x = 0; x < kWidth; ++x)
                ASSERT_EQ(scattered.GetPixel32(x, y), (rejected(x, y) ? original : whole).GetPixel32(x, y))
                    << c.name << " at " << x << "," << y;
          }
}

}  // namespace
}  // namespace eng
