/*
 * Draws small pictures into in-memory images and compares the resulting pixels with values worked
 * out by hand. Two vertical directions meet here: a destination rect counts y down from the top of
 * the target, while pixel rows are counted up from the bottom, so most expectations flip one into
 * the other. The tests take their images from the shared fixtures, draw once for each case into a
 * fresh target and then look at pixels inside and outside the rect. Refused draws are checked
 * through captured log lines as well as through an unchanged target.
 */
#include "engine/render/draw2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/render/builtin_shaders.h"
#include "engine/testing/log_capture.h"
#include "image_fixtures.h"

namespace eng {
namespace {

const Color kRed(1, 0, 0, 1);
const Color kBlack(0, 0, 0, 1);

// Takes (0.3, 0.3) on an 8 x 8 target: the centre is (2.4, 5.6) from the top left, so the 1 x 1
// rect spans 1.9 to 2.9 across and 5.1 to 6.1 down. The only pixel centre inside is (2.5, 5.5),
// which is row 5 from the top and so row 2 from the bottom.
TEST(Draw2D, AStampAtUvLandsOnTexelRowVTimesHeight) {
  const Image dot = testing::Filled(1, 1, kRed);
  struct Case {
    float u, v;
    int column, row;
  } cases[] = {{0.3f, 0.3f, 2, 2}, {0.05f, 0.95f, 0, 7}, {0.95f, 0.05f, 7, 0}, {0.55f, 0.7f, 4, 5}};
  for (const Case& c : cases) {
    Image target = testing::Filled(8, 8, kBlack);
    const Vec2 at(c.u * 8.0f, (1.0f - c.v) * 8.0f);
    DrawImage(target, PixelRect::Centred(at, 1.0f, 1.0f), dot);
    EXPECT_EQ(target.GetPixel(c.column, c.row), kRed) << c.u << ", " << c.v;
    // A rect one pixel wide that straddles two texels must paint only the one whose centre it
    // covers, so exactly one pixel may differ.
    EXPECT_EQ(testing::ChangedPixels(target, testing::Filled(8, 8, kBlack)), 1);
  }
}

TEST(Draw2D, TheTopOfTheSourceIsDrawnAtTheTopOfTheRect) {
  Image source(1, 2);
  source.SetPixel(0, 0, kBlack);  // bottom row
  source.SetPixel(0, 1, kRed);    // top row
  Image target(1, 4);
  DrawImage(target, {0, 0, 1, 2}, source);  // the upper half of the target under y-down
  EXPECT_EQ(target.GetPixel(0, 3), kRed);
  EXPECT_EQ(target.GetPixel(0, 2), kBlack);
  EXPECT_EQ(target.GetPixel(0, 1), Color()) << "below the rect: untouched";
}

TEST(Draw2D, StampsAreClippedAtEveryBorder) {
  const Image brush = testing::Filled(4, 4, kRed);
  const Image blank = testing::Filled(8, 8, kBlack);
  struct Case {
    const char* where;
    Vec2 centre;
    // The upper bounds are exclusive. For "top" the rect runs from y = -2 to 2, so only rows 0 and
    // 1 from the top survive, which are rows 6 and 7 from the bottom.
    int columns_from, columns_to, rows_from, rows_to;  // expected painted texels, bottom-up rows
  } cases[] = {
      {"left", {0, 4}, 0, 2, 2, 6},
      {"right", {8, 4}, 6, 8, 2, 6},
      {"top", {4, 0}, 2, 6, 6, 8},
      {"bottom", {4, 8}, 2, 6, 0, 2},
      {"top-left corner", {1, 1}, 0, 3, 5, 8},
      {"inside", {4, 4}, 2, 6, 2, 6},
  };
  for (const Case& c : cases) {
    Image target = blank;
    DrawImage(target, PixelRect::Centred(c.centre, 4, 4), brush);
    int painted = 0;
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        const bool expect =
            x >= c.columns_from && x < c.columns_to && y >= c.rows_from && y < c.rows_to;
        EXPECT_EQ(target.GetPixel(x, y), expect ? kRed : kBlack)
            << c.where << " at " << x << ", " << y;
        painted += expect ? 1 : 0;
      }
    }
    EXPECT_EQ(testing::ChangedPixels(target, blank), painted) << c.where;
  }
}

TEST(Draw2D, RectsOutsideOrWithoutAreaDrawNothing) {
  const Image brush = testing::Filled(4, 4, kRed);
  const Image blank = testing::Filled(8, 8, kBlack);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // In order: past the left, right, top and bottom borders, zero width, negative width, a NaN
  // position, an infinite width, and a rect so far away that adding 1e20 to -1e30 does not change
  // it in single precision. Such values must be rejected or clipped as floats, because converting
  // them to int first is undefined.
  const PixelRect rects[] = {{-10, 2, 4, 4},  {9, 2, 4, 4},   {2, -9, 4, 4},
                             {2, 8.5f, 4, 4}, {2, 2, 0, 4},   {2, 2, -4, 4},
                             {nan, 2, 4, 4},  {2, 2, inf, 4}, {-1e30f, -1e30f, 1e20f, 1e20f}};
  for (const PixelRect& rect : rects) {
    Image target = blank;
    DrawImage(target, rect, brush);
    EXPECT_EQ(target, blank) << rect.x << " " << rect.y << " " << rect.width << " " << rect.height;
  }
  Image target = blank;
  // The edges lie at -1e9 and 2e9, finite and around the whole target, so all 8 x 8 = 64 pixels
  // are painted. Size alone is no reason to refuse a rect.
  DrawImage(target, {-1e9f, -1e9f, 3e9f, 3e9f}, brush);
  EXPECT_EQ(testing::ChangedPixels(target, blank), 64) << "a huge rect covers the target";
}

TEST(Draw2D, SamplesTheSourceBilinearly) {
  Image source(2, 1);
  source.SetPixel32(0, 0, Color32(0, 0, 0, 255));
  source.SetPixel32(1, 0, Color32(255, 255, 255, 255));
  Image target(4, 1);
  DrawImage(target, {0, 0, 4, 1}, source);
  EXPECT_EQ(target.GetPixel32(0, 0).r, 0);
  // Column 1 has its centre at u = 1.5 / 4 = 0.375, which is 0.375 * 2 - 0.5 = 0.25 of the way
  // from the black texel to the white one: 63.75, rounded to 64. Column 2 gives 0.75, or 191.25,
  // rounded to 191. The outer columns clamp to the end texels.
  EXPECT_EQ(target.GetPixel32(1, 0).r, 64);
  EXPECT_EQ(target.GetPixel32(2, 0).r, 191);
  EXPECT_EQ(target.GetPixel32(3, 0).r, 255);
}

TEST(Draw2D, CopyStretchesOverTheWholeDestination) {
  const Image source = testing::PatternImage(4, 4);
  Image same(4, 4);
  CopyImage(source, same);
  EXPECT_EQ(same, source);

  Image half(2, 2, PixelFormat::RGB8);
  CopyImage(source, half);
  EXPECT_EQ(half.Width(), 2);
  EXPECT_EQ(half.Format(), PixelFormat::RGB8);
  // Each destination texel centre falls between four source texels.
  const Color32 expect = ToColor32(source.Sample(0.25f, 0.75f));
  // Row 1 is the upper row of the 2 x 2 copy, hence v = 1.5 / 2 = 0.75. The destination format is
  // kept, and RGB8 has no alpha to store, so the pixel reads back as 255.
  EXPECT_EQ(half.GetPixel32(0, 1), Color32(expect.r, expect.g, expect.b, 255));

  Image self = source;
  // Source and destination may be the same object; the copy must then leave the picture as it was.
  CopyImage(self, self);
  EXPECT_EQ(self, source);
  ClearImage(self, kRed);
  EXPECT_EQ(self.GetPixel(3, 3), kRed);
}

TEST(Draw2D, APictureDrawnUnscaledAtWholePixelsIsItsOwnBytesClippedByTheTarget) {
  // Widths whose texel centres do not divide out exactly in single precision, both formats,
  // and rects that leave the target on each side. The rect's y counts down from the top.
  struct Case {
    int width, height;
    float x, y;
  };
  const Case cases[] = {{7, 5, 2, 1}, {1000, 3, 0, 0}, {999, 4, -3, 2}, {6, 6, 4, -2}, {5, 3, 9, 4}};
  for (PixelFormat format : {PixelFormat::RGBA8, PixelFormat::RGB8})
    for (const Case& c : cases) {
      Image source(c.width, c.height, format);
      // The casts wrap modulo 256 on purpose, which gives neighbouring pixels different bytes, so
      // a shift by one column or row shows. Alpha varies too: the draw has to replace the target's
      // pixels, not blend over them.
      for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
          source.SetPixel32(x, y, Color32(static_cast<std::uint8_t>(x * 37 + y * 11), static_cast<std::uint8_t>(x * 5 + 90 * y),
                                          static_cast<std::uint8_t>(x ^ (y * 29)), static_cast<std::uint8_t>(255 - x - 40 * y)));
      Image target = testing::Filled(1001, 6, Color(0.1f, 0.2f, 0.3f, 0.4f), format);
      // The expected background is read back from a copy, because the fill colour has been rounded
      // to bytes and an RGB8 target has lost its alpha.
      const Image before = target;
      DrawImage(target, {c.x, c.y, static_cast<float>(c.width), static_cast<float>(c.height)}, source);
      for (int ty = 0; ty < target.Height(); ++ty)
        for (int tx = 0; tx < target.Width(); ++tx) {
          const int sx = tx - static_cast<int>(c.x);
          // For the 6 x 6 picture at y = -2, the target's top row (ty = 5) gives from_top = 6 - 1
          // - 5 + 2 = 2, so it shows source row 6 - 1 - 2 = 3 and the two topmost source rows are
          // cut off.
          const int from_top = target.Height() - 1 - ty - static_cast<int>(c.y);
          const bool inside = sx >= 0 && sx < c.width && from_top >= 0 && from_top < c.height;
          const Color32 want = inside ? source.GetPixel32(sx, c.height - 1 - from_top) : before.GetPixel32(tx, ty);
          // Stops at the first wrong pixel, since one misplaced rect could otherwise report
          // thousands of them.
          ASSERT_EQ(target.GetPixel32(tx, ty), want)
              << c.width << "x" << c.height << " at " << c.x << "," << c.y << ", pixel " << tx << "," << ty;
        }
    }
}

TEST(Draw2D, ASourceDrawnIntoItselfIsReadBeforeItIsWritten) {
  ShaderRegistry registry;
  RegisterBuiltinShaders(registry);
  const Shader2D& copy = *registry.Find(kBoxBlurShader);  // pass 0 copies
  // Both ways of drawing, the plain copy and the shader pass, have to cope with a source that is
  // also the target.
  for (bool through_shader : {false, true}) {
    Image image(4, 1);
    image.SetPixel(0, 0, kRed);
    // Shifted one texel right: written left to right from itself, red would smear along.
    if (through_shader) {
      DrawImage(image, {1, 0, 4, 1}, &image, copy, ShaderProperties{}, 0);
    } else {
      DrawImage(image, {1, 0, 4, 1}, image);
    }
    EXPECT_EQ(image.GetPixel(0, 0), kRed);
    EXPECT_EQ(image.GetPixel(1, 0), kRed);
    // Pixel 2 takes source texel 1, which was clear before the draw. By then pixel 1 has turned
    // red, so red here would mean the source was read after being overwritten.
    EXPECT_EQ(image.GetPixel(2, 0), Color()) << through_shader;
    EXPECT_EQ(image.GetPixel(3, 0), Color()) << through_shader;
  }
}

TEST(Draw2D, UnsupportedShadersAndMissingPassesDrawNothing) {
  testing::LogCapture log;
  // The program would paint white, so a draw that went ahead despite the final false argument
  // would show in the target.
  const Shader2D unsupported(
      "Test/Off", {}, {[](const PropertyReader&) -> PixelProgram {
        return PerPixel([](const ShaderPixel&) { return Color(1, 1, 1, 1); });
      }},
      false);
  ShaderRegistry registry;
  RegisterBuiltinShaders(registry);
  Image target(2, 2);
  DrawImage(target, {0, 0, 2, 2}, nullptr, unsupported, {});
  DrawImage(target, {0, 0, 2, 2}, nullptr, *registry.Find(kCoverDestShader), {}, 1);
  DrawImage(target, {0, 0, 2, 2}, nullptr, *registry.Find(kCoverDestShader), {}, -2);
  EXPECT_EQ(target, Image(2, 2));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Shader \"Test/Off\" is not supported"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Shader \"VnShader/CoverDest\" has no pass 1"));
  // One error for each refused draw: the unsupported shader, pass 1 and the negative pass -2.
  EXPECT_EQ(log.Count(LogLevel::Error), 3u);
}

}  // namespace
}  // namespace eng
