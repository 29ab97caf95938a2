/*
 * Checks how Image stores, reads, writes, converts and samples pixels, in several places by
 * comparing a fast path with a simpler way to get the same bytes. The pictures come from the
 * fixture builders: pattern pixels tell positions apart, noise varies the bytes. Refused calls are
 * checked from two sides, by comparing the image with a copy taken beforehand and by counting
 * errors in a LogCapture created before the calls. The tests on sharing compare Bytes().data()
 * addresses to tell whether two images use one pixel block.
 */
#include "engine/render/image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/testing/log_capture.h"
#include "image_fixtures.h"

namespace eng {
namespace {

TEST(Color, ConvertsWithRoundingAndClamping) {
  // The float is scaled by 255 and rounded to the nearest byte: 0.5 gives 127.5 and so 128, 0.498
  // gives 126.99 and so 127. Values out of range are held to 0 or 255, and NaN must give 0.
  struct Case {
    float in;
    std::uint8_t out;
  } cases[] = {{0.0f, 0},
               {1.0f, 255},
               {0.5f, 128},
               {0.498f, 127},
               {-0.3f, 0},
               {1.7f, 255},
               {std::numeric_limits<float>::quiet_NaN(), 0},
               {100.0f / 255.0f, 100}};
  for (const Case& c : cases) EXPECT_EQ(ToByte(c.in), c.out) << c.in;
  EXPECT_EQ(ToColor32(Color(1.0f, 0.0f, 0.5f, 0.25f)), Color32(255, 0, 128, 64));
  EXPECT_EQ(ToColor(Color32(255, 0, 51, 102)), Color(1.0f, 0.0f, 0.2f, 0.4f));
  EXPECT_EQ(Color(0.1f, 0.2f, 0.3f).a, 1.0f);
}

TEST(Image, FormatsAndStorage) {
  // Rows are packed without padding: 3 * 2 * 4 = 24 bytes here and 3 * 2 * 3 = 18 for RGB8 below.
  // A new image is zeroed, which reads as transparent black when there is an alpha byte.
  const Image rgba(3, 2, PixelFormat::RGBA8);
  EXPECT_EQ(rgba.Bytes().size(), 24u);
  EXPECT_EQ(rgba.GetPixel32(1, 1), Color32(0, 0, 0, 0));

  const Image rgb(3, 2, PixelFormat::RGB8);
  EXPECT_EQ(rgb.Channels(), 3);
  EXPECT_EQ(rgb.Bytes().size(), 18u);
  EXPECT_EQ(rgb.GetPixel32(0, 0), Color32(0, 0, 0, 255)) << "RGB reads opaque";

  // ARGB32 can be asked for but is stored as RGBA8, so code that depends on the byte order has to
  // look at Format(), not at the format it passed in.
  const Image argb(2, 2, PixelFormat::ARGB32);
  EXPECT_EQ(argb.Format(), PixelFormat::RGBA8);
  EXPECT_EQ(argb.Channels(), 4);
}

TEST(Image, InvalidSizesLogAndChangeNothing) {
  testing::LogCapture log;
  Image image = testing::PatternImage(3, 3);
  const Image before = image;
  for (auto [w, h] : {std::pair{-1, 4}, {4, -1}, {Image::kMaxDimension + 1, 1}}) {
    EXPECT_FALSE(image.Reinitialize(w, h, PixelFormat::RGB8));
    EXPECT_EQ(image, before);
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 3u);
  EXPECT_TRUE(log.Contains("invalid size -1 x 4"));
  EXPECT_TRUE(Image(-5, 5).Empty());

  EXPECT_TRUE(image.Resize(5, 1));
  EXPECT_EQ(image.Width(), 5);
  EXPECT_EQ(image.GetPixel32(4, 0), Color32(0, 0, 0, 0)) << "resizing clears";
  // Every byte, also when the new size fits in the old storage.
  Image drawn = testing::PatternImage(4, 4);
  // The same size, a smaller one and a larger one. The fill colour becomes the bytes 255, 128, 64,
  // 255, none of them zero, so a byte left over from before the resize brings the count of zeros
  // below w * h * 4.
  for (auto [w, h] : {std::pair{4, 4}, {2, 3}, {16, 16}}) {
    drawn.Fill(Color(1, 0.5f, 0.25f, 1));
    EXPECT_TRUE(drawn.Resize(w, h));
    EXPECT_EQ(std::count(drawn.Bytes().begin(), drawn.Bytes().end(), 0), w * h * 4) << w << " x " << h;
  }
}

TEST(Image, CopiesHoldTheirOwnPixelsAndCompareByThem) {
  const Image original = testing::PatternImage(5, 3);
  Image copy = original;
  EXPECT_EQ(copy, original);
  EXPECT_NE(copy.Bytes().data(), original.Bytes().data());
  copy.SetPixel32(4, 2, Color32(1, 2, 3, 4));
  EXPECT_NE(copy, original);
  EXPECT_NE(original.GetPixel32(4, 2), Color32(1, 2, 3, 4));

  // Assigned over a larger and a smaller image; moved from, the source is left empty.
  Image larger = testing::PatternImage(9, 9), smaller(1, 1);
  larger = original;
  smaller = original;
  EXPECT_EQ(larger, original);
  EXPECT_EQ(smaller, original);
  Image moved = std::move(larger);
  EXPECT_EQ(moved, original);
  EXPECT_TRUE(larger.Bytes().empty());  // NOLINT(bugprone-use-after-move): the moved-from state is the point
  EXPECT_EQ(Image(), Image(0, 0));
  // Same bytes, another shape: not the same image.
  EXPECT_NE(Image(2, 3), Image(3, 2));
}

TEST(Image, PixelsClampOnReadAndIgnoreWritesOutside) {
  Image image = testing::PatternImage(4, 3);
  EXPECT_EQ(image.GetPixel32(-3, 1), image.GetPixel32(0, 1));
  EXPECT_EQ(image.GetPixel32(9, 9), image.GetPixel32(3, 2));
  const Image before = image;
  // Column 4 is one past the right edge and row -1 one below the bottom. Writes must not clamp as
  // reads do, or these would overwrite the edge pixels (3, 0) and (0, 0).
  image.SetPixel32(4, 0, Color32(1, 2, 3, 4));
  image.SetPixel(0, -1, Color(1, 1, 1, 1));
  EXPECT_EQ(image, before);

  image.SetPixel(2, 1, Color(1.0f, 0.5f, 0.0f, 0.2f));
  EXPECT_EQ(image.GetPixel32(2, 1), Color32(255, 128, 0, 51));
  Image rgb(1, 1, PixelFormat::RGB8);
  rgb.SetPixel32(0, 0, Color32(9, 8, 7, 0));
  EXPECT_EQ(rgb.GetPixel32(0, 0), Color32(9, 8, 7, 255)) << "RGB drops alpha";
  EXPECT_EQ(Image().GetPixel(0, 0), Color());
}

TEST(Image, BlocksGoRowByRowFromTheBottom) {
  Image image = testing::PatternImage(4, 3);
  // The arguments are x, y, width, height, and pixel (x + i, y + j) lands at index j * width + i.
  // Index 2 of this block is therefore the start of its second row, and index 5 of the whole image
  // is (1, 1).
  const std::vector<Color32> block = image.GetPixels32(1, 1, 2, 2);
  ASSERT_EQ(block.size(), 4u);
  EXPECT_EQ(block[0], image.GetPixel32(1, 1));
  EXPECT_EQ(block[1], image.GetPixel32(2, 1));
  EXPECT_EQ(block[2], image.GetPixel32(1, 2));
  EXPECT_EQ(image.GetPixels32().size(), 12u);
  EXPECT_EQ(image.GetPixels()[5], image.GetPixel(1, 1));

  const std::vector<Color32> red(4, Color32(255, 0, 0, 255));
  ASSERT_TRUE(image.SetPixels32(2, 0, 2, 2, red));
  EXPECT_EQ(image.GetPixel32(3, 1), red[0]);
  EXPECT_NE(image.GetPixel32(1, 1), red[0]);

  Image copy(4, 3);
  // Goes through float colours and back: each byte n becomes n / 255 and must round to n again.
  ASSERT_TRUE(copy.SetPixels(image.GetPixels()));
  EXPECT_EQ(copy, image);
}

TEST(Image, BadBlocksLogAndWriteNothing) {
  testing::LogCapture log;
  Image image = testing::PatternImage(4, 3);
  const Image before = image;
  const std::vector<Color32> four(4);
  // Past the left edge, past the right (3 + 2 > 4), past the top (2 + 2 > 3), negative sizes whose
  // product of 4 matches the pixel count given, and a width so large that x + w overflows a 32-bit
  // int. Neither a matching count nor a plain int sum is enough to accept a block.
  struct Case {
    int x, y, w, h;
  } outside[] = {{-1, 0, 2, 2}, {3, 0, 2, 2}, {0, 2, 2, 2}, {0, 0, -2, -2}, {2, 1, 0x7fffffff, 2}};
  for (const Case& c : outside) {
    EXPECT_TRUE(image.GetPixels32(c.x, c.y, c.w, c.h).empty());
    EXPECT_FALSE(image.SetPixels32(c.x, c.y, c.w, c.h, four));
  }
  EXPECT_FALSE(image.SetPixels32(0, 0, 2, 1, four)) << "wrong count";
  EXPECT_FALSE(image.SetPixels(std::vector<Color>(11)));
  EXPECT_EQ(image, before);
  EXPECT_EQ(log.Count(LogLevel::Error), 12u);
  EXPECT_TRUE(log.Contains("4 pixels given for a block of 2"));
}

TEST(Image, CopyBlockWritesWhatSetPixels32OfGetPixels32Writes) {
  // Widths below, at and past a group of four pixels, into every pair of formats, also onto
  // itself with the blocks overlapping.
  struct Case {
    // The third block ends exactly at the target's corner (2 + 7 = 9, 3 + 3 = 6), the fourth is
    // the whole image, and the last moves by one column and one row, so its source and target
    // overlap widely.
    int x, y, w, h, to_x, to_y;
  } blocks[] = {{0, 0, 1, 1, 6, 4}, {2, 1, 3, 2, 0, 0}, {1, 0, 7, 3, 2, 3}, {0, 0, 9, 6, 0, 0}, {3, 2, 5, 4, 4, 1}};
  const PixelFormat formats[] = {PixelFormat::RGBA8, PixelFormat::RGB8};
  for (PixelFormat from_format : formats)
    for (PixelFormat to_format : formats)
      for (const Case& c : blocks)
        for (bool onto_itself : {false, true}) {
          if (onto_itself && from_format != to_format) continue;
          const Image from = testing::NoiseImage(9, 6, from_format, 11);
          Image expected = onto_itself ? from : testing::NoiseImage(9, 6, to_format, 12);
          Image copied = expected;
          // GetPixels32 lifts the whole block into a vector before the first write, so this is the
          // right answer even where the blocks overlap. CopyBlock, with `copied` as both source
          // and target, must not read pixels it has already overwritten.
          ASSERT_TRUE(expected.SetPixels32(c.to_x, c.to_y, c.w, c.h, from.GetPixels32(c.x, c.y, c.w, c.h)));
          ASSERT_TRUE(copied.CopyBlock(onto_itself ? copied : from, c.x, c.y, c.w, c.h, c.to_x, c.to_y));
          EXPECT_EQ(copied, expected) << PixelFormatName(from_format) << " to " << PixelFormatName(to_format)
                                      << ", block " << c.x << "," << c.y << " " << c.w << "x" << c.h
                                      << (onto_itself ? " onto itself" : "");
        }

  testing::LogCapture log;
  const Image from = testing::PatternImage(4, 3);
  Image into = testing::PatternImage(5, 5, PixelFormat::RGB8);
  const Image before = into;
  EXPECT_FALSE(into.CopyBlock(from, 2, 0, 3, 2, 0, 0)) << "outside the source";
  EXPECT_FALSE(into.CopyBlock(from, 0, 0, 3, 2, 3, 0)) << "outside this image";
  EXPECT_FALSE(into.CopyBlock(from, 0, 0, -1, 2, 0, 0));
  EXPECT_EQ(into, before);
  EXPECT_EQ(log.Count(LogLevel::Error), 3u);
  EXPECT_TRUE(log.Contains("Image CopyBlock: block (2, 0, 3, 2) lies outside the 4 x 3 image"));
}

TEST(Image, FillAndBilinearSample) {
  Image image(2, 1);
  image.SetPixel(0, 0, Color(0, 0, 0, 1));
  image.SetPixel(1, 0, Color(1, 1, 1, 1));
  // Pixel centres sit at (i + 0.5) / width, so u maps to u * 2 - 0.5 here: 0.5 gives 0.5, halfway
  // from black to white, and 0.375 gives 0.25. Beyond the outer centres the edge pixel holds: 0.9
  // gives 1.3, clamped to 1.
  EXPECT_FLOAT_EQ(image.Sample(0.5f, 0.5f).r, 0.5f);
  EXPECT_FLOAT_EQ(image.Sample(0.375f, 0.5f).r, 0.25f);
  EXPECT_FLOAT_EQ(image.Sample(-4.0f, 0.5f).r, 0.0f) << "clamped";
  EXPECT_FLOAT_EQ(image.Sample(0.9f, 7.0f).r, 1.0f);

  image.Fill(Color(0.2f, 0.4f, 0.6f, 0.8f));
  EXPECT_EQ(image.GetPixel32(1, 0), Color32(51, 102, 153, 204));

  // Every pixel of every row, whatever the format and width.
  for (PixelFormat format : {PixelFormat::RGBA8, PixelFormat::RGB8}) {
    Image wide = testing::NoiseImage(5, 3, format, 7);
    wide.Fill(Color(1.0f, 0.0f, 0.5f, 0.25f));
    const Color32 expected(255, 0, 128, format == PixelFormat::RGB8 ? 255 : 64);
    for (const Color32& p : wide.GetPixels32()) EXPECT_EQ(p, expected) << PixelFormatName(format);
  }
  Image none;
  none.Fill(Color(1, 1, 1, 1));
  EXPECT_TRUE(none.Empty());
}

TEST(Image, ConvertedKeepsEveryPixelAcrossFormats) {
  const Image rgba = testing::NoiseImage(5, 3, PixelFormat::RGBA8, 99);
  const Image rgb = rgba.Converted(PixelFormat::RGB8);
  ASSERT_EQ(rgb.Format(), PixelFormat::RGB8);
  ASSERT_EQ(rgb.Width(), 5);
  ASSERT_EQ(rgb.Height(), 3);
  const Image back = rgb.Converted(PixelFormat::ARGB32);
  ASSERT_EQ(back.Format(), PixelFormat::RGBA8);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      const Color32 p = rgba.GetPixel32(x, y);
      EXPECT_EQ(rgb.GetPixel32(x, y), Color32(p.r, p.g, p.b, 255)) << x << ", " << y;
      EXPECT_EQ(back.GetPixel32(x, y), Color32(p.r, p.g, p.b, 255)) << "made opaque";
    }
  }
  EXPECT_EQ(rgba.Converted(PixelFormat::RGBA8), rgba);
  EXPECT_TRUE(Image().Converted(PixelFormat::RGB8).Empty());

  // Screen-sized pictures convert in bands of rows, here of uneven heights: every byte as a
  // plain copy gives it, none from a neighbouring band.
  const Image big = testing::NoiseImage(301, 263, PixelFormat::RGBA8, 7);
  const Image big_rgb = big.Converted(PixelFormat::RGB8);
  std::vector<std::uint8_t> want;
  for (std::size_t i = 0; i < big.Bytes().size(); i += 4) want.insert(want.end(), &big.Bytes()[i], &big.Bytes()[i] + 3);
  EXPECT_TRUE(std::equal(want.begin(), want.end(), big_rgb.Bytes().begin(), big_rgb.Bytes().end()));
}

// Alpha dropped from runs of every length around the sixteen pixels converted a step, from and
// to addresses of every alignment: each pixel's three bytes as they are, and not a byte
// written past the run's end.
TEST(Image, RgbaToRgbKeepsColourBytesOfEveryRunLength) {
  const Image source = testing::NoiseImage(103, 1, PixelFormat::RGBA8, 5);  // the longest run from the last offset
  const std::uint8_t* bytes = source.Bytes().data();
  for (std::size_t pixels : {0u, 1u, 3u, 4u, 5u, 15u, 16u, 17u, 31u, 32u, 33u, 47u, 48u, 49u, 100u})
    for (std::size_t from_offset : {0u, 1u, 3u})
      for (std::size_t to_offset : {0u, 1u, 7u}) {
        // The run is framed by 0xA5 bytes, to_offset of them before it and 16 after, and `want` is
        // built with the same frame. Comparing whole vectors thus catches a stray write on either
        // side, and a run of 0 pixels must leave the buffer as it was. The output offset counts
        // bytes, the source offset pixels.
        std::vector<std::uint8_t> out(to_offset + 3 * pixels + 16, 0xA5);
        RgbaToRgb(bytes + 4 * from_offset, out.data() + to_offset, pixels);
        std::vector<std::uint8_t> want(to_offset, 0xA5);
        for (std::size_t i = from_offset; i < from_offset + pixels; ++i) want.insert(want.end(), bytes + 4 * i, bytes + 4 * i + 3);
        want.resize(out.size(), 0xA5);
        EXPECT_EQ(out, want) << pixels << " pixels from " << from_offset << " to " << to_offset;
      }
}

// The bilinear sample as plain float arithmetic on the texels: the fast sampler must give
// these values bit for bit, since bakes and captures compare bytes.
Color ReferenceSample(const Image& image, float u, float v) {
  // Non-finite coordinates turn into 0 before the clamp, so +infinity samples the left or bottom
  // edge, not the far one it would otherwise be clamped to.
  if (!std::isfinite(u)) u = 0.0f;
  if (!std::isfinite(v)) v = 0.0f;
  // Shifted by half a texel so that whole numbers fall on texel centres, then clamped. With a
  // height of 5, v = 0.37 gives 1.35: rows 1 and 2, mixed with ty = 0.35.
  const float fx = std::clamp(u * image.Width() - 0.5f, 0.0f, static_cast<float>(image.Width() - 1));
  const float fy = std::clamp(v * image.Height() - 0.5f, 0.0f, static_cast<float>(image.Height() - 1));
  const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  const float tx = fx - x0, ty = fy - y0;
  // At the last column or row, x0 + 1 or y0 + 1 lies outside the image; GetPixel clamps it, and
  // its weight is 0 there anyway.
  const Color c00 = image.GetPixel(x0, y0), c10 = image.GetPixel(x0 + 1, y0);
  const Color c01 = image.GetPixel(x0, y0 + 1), c11 = image.GetPixel(x0 + 1, y0 + 1);
  auto mix = [&](float a00, float a10, float a01, float a11) {
    // Along x first, then along y, each as a + (b - a) * t. Another order, or an equal form such
    // as a * (1 - t) + b * t, can round differently and break the bit-for-bit match.
    const float bottom = a00 + (a10 - a00) * tx;
    const float top = a01 + (a11 - a01) * tx;
    return bottom + (top - bottom) * ty;
  };
  return {mix(c00.r, c10.r, c01.r, c11.r), mix(c00.g, c10.g, c01.g, c11.g), mix(c00.b, c10.b, c01.b, c11.b),
          mix(c00.a, c10.a, c01.a, c11.a)};
}

TEST(Image, BilinearSampleIsExactlyThePlainFormula) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (PixelFormat format : {PixelFormat::RGBA8, PixelFormat::RGB8}) {
    const Image image = testing::NoiseImage(7, 5, format, 12345);
    int checked = 0;
    // About 93 steps of u, from beyond one edge to beyond the other, times 12 values of v make
    // some 1116 samples; the check on `checked` below fails if the loops come to cover much less.
    for (float u = -0.3f; u < 1.3f; u += 0.0173f) {
      for (float v : {-2.0f, 0.0f, 0.1f, 0.37f, 0.5f, 0.71f, 0.9f, 1.0f, 5.0f, inf, -inf, nan}) {
        const Color got = image.Sample(u, v), want = ReferenceSample(image, u, v);
        ASSERT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b && got.a == want.a)
            << PixelFormatName(format) << " at (" << u << ", " << v << ")";
        ++checked;
      }
    }
    EXPECT_GT(checked, 1000);
    EXPECT_EQ(image.Sample(nan, 0.5f).r, ReferenceSample(image, 0.0f, 0.5f).r);
  }
}

// An image sharing a kept picture reads its pixels in place; whatever writes through the image
// first gives it its own copy, so no write shows in the picture or in the image's other sharers,
// and the image keeps the pixels it reads alive after the picture is dropped.
TEST(Image, OneSharingAKeptPictureCopiesItsPixelsAtItsFirstWrite) {
  const Color red(1, 0, 0, 1), blue(0, 0, 1, 1);
  // Each writer changes pixel (1, 0) of a red 3 x 2 image. Row(0)[6] is its blue byte (1 * 4 + 2)
  // and MutableBytes()[4] its red one. Those two write through memory the image hands out, so the
  // image must get its own block when that memory is asked for.
  struct Writer {
    const char* name;
    void (*write)(Image&);
  } writers[] = {
      {"SetPixel", [](Image& i) { i.SetPixel(1, 0, Color(0, 0, 1, 1)); }},
      {"SetPixels32", [](Image& i) { i.SetPixels32(1, 0, 1, 1, std::vector<Color32>{Color32(0, 0, 255, 255)}); }},
      {"Fill", [](Image& i) { i.Fill(Color(0, 0, 1, 1)); }},
      {"Row", [](Image& i) { i.Row(0)[6] = 255; }},
      {"MutableBytes", [](Image& i) { i.MutableBytes()[4] = 0; }},
  };
  for (const Writer& w : writers) {
    auto kept = std::make_shared<Image>(3, 2);
    kept->Fill(red);
    const std::uint8_t* pixels = kept->Bytes().data();
    Image sharing = Image::SharingPixelsOf(kept);
    // Copied before the write, so it still points at the kept pixels when `sharing` moves to a
    // block of its own.
    Image copy = sharing;
    EXPECT_EQ(sharing, *kept) << w.name;
    EXPECT_EQ(sharing.Bytes().data(), pixels) << w.name << ": read in place";
    EXPECT_EQ(copy.Bytes().data(), pixels) << w.name << ": a copy shares them too";

    w.write(sharing);
    EXPECT_NE(sharing.Bytes().data(), pixels) << w.name;
    EXPECT_NE(sharing.GetPixel(1, 0), red) << w.name << ": the write shows in the image";
    // Shows that the new block brought the old pixels along: apart from Fill, which paints
    // everything, the writers leave (0, 1) red.
    EXPECT_EQ(sharing.GetPixel(0, 1), std::string_view(w.name) == "Fill" ? blue : red) << w.name;
    EXPECT_EQ(kept->GetPixel(1, 0), red) << w.name << ": but not in the picture";
    EXPECT_EQ(copy.GetPixel(1, 0), red) << w.name << ": nor in the other sharer";

    kept.reset();
    EXPECT_EQ(copy.GetPixel(2, 1), red) << w.name << ": the sharer keeps the pixels it reads";
  }
}

// Copying an image over another: the target takes the source's size, format and bytes, into
// its own block when that has the same size; a kept picture's pixels stay shared, and a copy
// over an image sharing them never writes into the picture.
TEST(Image, ACopyOverAnotherTakesItsPixelsAndWritesNoOneElses) {
  const Color red(1, 0, 0, 1), blue(0, 0, 1, 1);
  const Image source = testing::Filled(3, 2, red);
  Image same(3, 2);
  const std::uint8_t* block = same.Bytes().data();
  same = source;
  EXPECT_EQ(same, source);
  EXPECT_EQ(same.Bytes().data(), block) << "written in place";
  same.SetPixel(0, 0, blue);
  EXPECT_EQ(source.GetPixel(0, 0), red) << "the copy has bytes of its own";

  // The RGB8 target holds 2 * 4 * 3 = 24 bytes, just as the RGBA8 source does with 3 * 2 * 4. An
  // equal byte count therefore does not mean that shape and format are right; they have to be
  // taken over as well.
  struct Target {
    const char* name;
    Image image;
  } targets[] = {{"smaller", Image(2, 2)}, {"larger", Image(5, 4)}, {"RGB of as many bytes", Image(2, 4, PixelFormat::RGB8)},
                 {"empty", Image()}};
  for (Target& t : targets) {
    t.image = source;
    EXPECT_EQ(t.image, source) << t.name;
    EXPECT_EQ(t.image.Format(), PixelFormat::RGBA8) << t.name;
  }

  auto kept = std::make_shared<Image>(testing::Filled(3, 2, red));
  Image sharing = Image::SharingPixelsOf(kept);
  // Both images take 24 bytes, so reusing the block on its size alone would paint the kept picture
  // blue.
  sharing = testing::Filled(3, 2, blue);
  EXPECT_EQ(sharing.GetPixel(2, 1), blue);
  EXPECT_EQ(kept->GetPixel(2, 1), red) << "a copy over a sharer leaves the picture";
  Image over(3, 2);
  over = Image::SharingPixelsOf(kept);
  EXPECT_EQ(over.Bytes().data(), kept->Bytes().data()) << "a sharer's copy shares";
  over.Fill(blue);
  EXPECT_EQ(kept->GetPixel(0, 0), red);
}

}  // namespace
}  // namespace eng
