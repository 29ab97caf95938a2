#include "engine/render/image_codec.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/render/codec_internal.h"
#include "engine/testing/log_capture.h"
#include "image_fixtures.h"

namespace eng {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Png(const Image& image, PngCompression compression = PngCompression::Small) {
  std::optional<Bytes> bytes = EncodePng(image, nullptr, compression);
  EXPECT_TRUE(bytes.has_value());
  return bytes.value_or(Bytes{});
}

Bytes Jpeg(const Image& image, int quality = 90) {
  std::optional<Bytes> bytes = EncodeJpeg(image, quality);
  EXPECT_TRUE(bytes.has_value());
  return bytes.value_or(Bytes{});
}

void PutBigEndian32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// A valid PNG whose IHDR claims another size (with a correct CRC, so only the size is wrong).
Bytes PngClaiming(std::uint32_t width, std::uint32_t height) {
  Bytes bytes = Png(testing::PatternImage(4, 4));
  PutBigEndian32(bytes, 16, width);
  PutBigEndian32(bytes, 20, height);
  PutBigEndian32(bytes, 29, static_cast<std::uint32_t>(crc32(0, bytes.data() + 12, 17)));
  return bytes;
}

// A valid JPEG whose frame header claims another size.
Bytes JpegClaiming(std::uint16_t width, std::uint16_t height) {
  Bytes bytes = Jpeg(testing::PatternImage(16, 16, PixelFormat::RGB8));
  for (std::size_t i = 2; i + 9 < bytes.size(); ++i) {
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
      bytes[i + 5] = static_cast<std::uint8_t>(height >> 8);
      bytes[i + 6] = static_cast<std::uint8_t>(height);
      bytes[i + 7] = static_cast<std::uint8_t>(width >> 8);
      bytes[i + 8] = static_cast<std::uint8_t>(width);
      return bytes;
    }
  }
  ADD_FAILURE() << "no baseline frame header";
  return bytes;
}

Bytes Truncated(Bytes bytes, std::size_t keep) {
  bytes.resize(std::min(keep, bytes.size()));
  return bytes;
}

TEST(ImageCodec, DetectsFormatBySignature) {
  EXPECT_EQ(DetectImageFormat(Png(testing::PatternImage(2, 2))), ImageFileFormat::Png);
  EXPECT_EQ(DetectImageFormat(Jpeg(testing::PatternImage(2, 2))), ImageFileFormat::Jpeg);
  EXPECT_EQ(DetectImageFormat(Bytes{0xFF, 0xD8}), ImageFileFormat::Unknown);
  EXPECT_EQ(DetectImageFormat(Bytes{'G', 'I', 'F', '8', '9', 'a'}), ImageFileFormat::Unknown);
  EXPECT_EQ(DetectImageFormat(Bytes{}), ImageFileFormat::Unknown);
}

// Noise where every filter predictor and byte wrap-around shows, in rows of odd widths.
Image Noise(int width, int height, PixelFormat format) {
  Image image(width, height, format);
  std::uint32_t state = 12345;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      state = state * 1664525u + 1013904223u;
      const auto v = static_cast<std::uint8_t>(state >> 24);
      image.SetPixel32(x, y, Color32(v, static_cast<std::uint8_t>(v * 3 + x), static_cast<std::uint8_t>(y * 7 - v),
                                     static_cast<std::uint8_t>(255 - v / 2)));
    }
  return image;
}

TEST(ImageCodec, PngRoundTripsExactlyInBothFormats) {
  // Small; one strip of rows and several (deflated apart, joined into one stream).
  for (PngCompression compression : {PngCompression::Small, PngCompression::Fast})
  for (PixelFormat format : {PixelFormat::RGBA8, PixelFormat::RGB8}) {
    for (const Image& original : {testing::PatternImage(7, 5, format), Noise(301, 203, format), Noise(1, 130, format)}) {
      std::optional<Image> decoded = DecodeImage(Png(original, compression), "pattern.png");
      ASSERT_TRUE(decoded);
      EXPECT_EQ(decoded->Format(), PixelFormat::RGBA8);
      ASSERT_EQ(decoded->Width(), original.Width());
      ASSERT_EQ(decoded->Height(), original.Height());
      EXPECT_EQ(decoded->GetPixels32(), original.GetPixels32()) << PixelFormatName(format) << " " << original.Width();
    }
  }
}

// Screens are mostly flat: strips of rows that repeat the row above share one deflated form,
// whatever their colour, between strips of noise and at the end (the last strip is short).
TEST(ImageCodec, PngRoundTripsPicturesWithFlatBands) {
  for (PngCompression compression : {PngCompression::Small, PngCompression::Fast})
  for (PixelFormat format : {PixelFormat::RGBA8, PixelFormat::RGB8}) {
    Image image = Noise(53, 7 * 32 + 9, format);
    // Counted from the top, as the file stores them: noise, flat, one noisy row, flat in another
    // colour, noise, then flat to the bottom.
    auto band = [&](int from_top, int rows, Color32 colour) {
      for (int r = from_top; r < from_top + rows; ++r)
        for (int x = 0; x < image.Width(); ++x) image.SetPixel32(x, image.Height() - 1 - r, colour);
    };
    band(20, 80, Color32(200, 180, 240, 255));
    band(101, 60, Color32(10, 250, 3, 128));
    band(180, image.Height() - 180, Color32(1, 2, 3, 4));
    std::optional<Image> decoded = DecodeImage(Png(image, compression));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->GetPixels32(), image.GetPixels32()) << PixelFormatName(format);
  }
  // A flat screen stays small.
  Image flat(1024, 768, PixelFormat::RGB8);
  flat.Fill(Color(0.9f, 0.85f, 0.98f, 1.0f));
  const Bytes bytes = Png(flat);
  EXPECT_LT(bytes.size(), 8000u);  // of 2.4 MB of pixels
  EXPECT_EQ(DecodeImage(bytes)->GetPixels32(), flat.Converted(PixelFormat::RGBA8).GetPixels32());
}

// The PNG stream's check sum, sixteen bytes a step: zlib's own sum for every length around a
// step and around the 5,552 bytes after which the sums are reduced, bytes of 255 (the largest
// sums), and sums carried on from a running one.
TEST(ImageCodec, Adler32MatchesZlib) {
  Bytes noise(200000), full(200000, 255);
  std::uint32_t state = 99;
  for (std::uint8_t& b : noise) b = static_cast<std::uint8_t>((state = state * 1664525u + 1013904223u) >> 24);
  for (const Bytes* bytes : {&noise, &full})
    for (std::size_t length : {0u, 1u, 15u, 16u, 17u, 31u, 5551u, 5552u, 5553u, 5568u, 11104u, 11121u, 65536u, 200000u})
      for (std::uint32_t start : {1u, 0xFFF0FFF0u, 0x00010000u}) {
        const std::uint32_t want = static_cast<std::uint32_t>(adler32(start, bytes->data(), static_cast<uInt>(length)));
        EXPECT_EQ(codec::Adler32(start, std::span<const std::uint8_t>(bytes->data(), length)), want)
            << length << " bytes from " << start << (bytes == &full ? " of 255" : " of noise");
      }
}

// An RGBA picture stored as RGB is the same file as the picture converted to RGB8 first: rows
// that differ in alpha alone repeat the row above once it is dropped.
TEST(ImageCodec, PngOfRgbaStoredAsRgbIsThePngOfItsRgbCopy) {
  for (PngCompression compression : {PngCompression::Small, PngCompression::Fast})
    for (int width : {1, 53, 1024}) {
      Image image = Noise(width, 3 * 32 + 7, PixelFormat::RGBA8);
      for (int r = 20; r < 70; ++r)  // one colour, the alpha changing from row to row
        for (int x = 0; x < width; ++x) image.SetPixel32(x, r, Color32(9, 200, 31, static_cast<std::uint8_t>(r * 3)));
      const std::optional<Bytes> rgb = EncodePng(image, nullptr, compression, PngChannels::Rgb);
      ASSERT_TRUE(rgb);
      EXPECT_EQ(*rgb, Png(image.Converted(PixelFormat::RGB8), compression)) << width;
      // An RGB picture is stored as it is either way.
      const Image copy = image.Converted(PixelFormat::RGB8);
      EXPECT_EQ(EncodePng(copy, nullptr, compression, PngChannels::Rgb), Png(copy, compression)) << width;
    }
}

TEST(ImageCodec, PngFilesStoreTheTopRowFirst) {
  Image image(1, 2);
  image.SetPixel32(0, 0, Color32(255, 0, 0, 255));  // bottom
  image.SetPixel32(0, 1, Color32(0, 0, 255, 255));  // top
  const Bytes bytes = Png(image);
  png_image raw{};
  raw.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&raw, bytes.data(), bytes.size()));
  raw.format = PNG_FORMAT_RGBA;
  std::uint8_t rows[8] = {};
  ASSERT_TRUE(png_image_finish_read(&raw, nullptr, rows, 4, nullptr));
  EXPECT_EQ(rows[2], 255) << "first file row is the top (blue)";
  EXPECT_EQ(rows[4], 255) << "second file row is the bottom (red)";
}

// A PNG of noise as libpng's own writer makes it, in any colour type, depth and layout.
struct PngKind {
  const char* what;
  int colour;
  int depth;
  int interlace;
  double gamma;  // a gAMA chunk when not 0
  bool transparency;  // a tRNS chunk
  bool plain;  // read by the low-level reader
};

void AppendBytes(png_structp png, png_bytep bytes, std::size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), bytes, bytes + length);
}

int ChannelsOf(int colour) {
  switch (colour) {
    case PNG_COLOR_TYPE_RGBA:
      return 4;
    case PNG_COLOR_TYPE_RGB:
      return 3;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return 2;
    default:
      return 1;
  }
}

Bytes LibpngFile(const PngKind& kind, int width, int height) {
  // Everything is made before the setjmp, which a libpng error returns to.
  const std::size_t pixel_bytes = static_cast<std::size_t>(ChannelsOf(kind.colour) * kind.depth / 8);
  const std::size_t row_bytes = static_cast<std::size_t>(width) * pixel_bytes;
  Bytes pixels(row_bytes * static_cast<std::size_t>(height));
  std::uint32_t state = 77;
  for (std::uint8_t& b : pixels) b = static_cast<std::uint8_t>((state = state * 1664525u + 1013904223u) >> 24);
  for (std::size_t at = 0; at + pixel_bytes <= pixels.size(); at += 5 * pixel_bytes)
    std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(at), pixel_bytes, 0x80);  // the tRNS key's pixels
  std::vector<png_bytep> rows;
  for (int y = 0; y < height; ++y) rows.push_back(pixels.data() + static_cast<std::size_t>(y) * row_bytes);
  png_color palette[256];
  png_byte alphas[256];
  for (int i = 0; i < 256; ++i) {
    palette[i] = {static_cast<png_byte>(i), static_cast<png_byte>(255 - i), static_cast<png_byte>(i * 7)};
    alphas[i] = static_cast<png_byte>(i * 3);
  }
  png_color_16 key{};
  key.red = key.green = key.blue = key.gray = 0x80;
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    ADD_FAILURE() << kind.what << ": libpng could not write the file";
    return {};
  }
  png_set_write_fn(png, &out, AppendBytes, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), kind.depth, kind.colour,
               kind.interlace, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (kind.colour == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette, 256);
  if (kind.transparency) png_set_tRNS(png, info, alphas, kind.colour == PNG_COLOR_TYPE_PALETTE ? 256 : 0, &key);
  if (kind.gamma != 0) png_set_gAMA(png, info, kind.gamma);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// The pixels libpng's simplified reader makes of a file, as RGBA rows bottom-up.
Bytes SimplifiedRead(const Bytes& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  EXPECT_TRUE(png_image_begin_read_from_memory(&image, file.data(), file.size()));
  image.format = PNG_FORMAT_RGBA;
  Bytes pixels(PNG_IMAGE_SIZE(image));
  const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
  EXPECT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), stride, nullptr));
  png_image_free(&image);
  return pixels;
}

// Plain files and every other kind of PNG decode to the pixels of libpng's simplified reader:
// files whose pixels are more than their stored bytes (gamma, transparency, palettes, other
// depths and channels, interlacing) never take the low-level reader.
TEST(ImageCodec, PngDecodesAsLibpngsSimplifiedReader) {
  const PngKind kinds[] = {
      {"RGBA", PNG_COLOR_TYPE_RGBA, 8, PNG_INTERLACE_NONE, 0, false, true},
      {"RGB", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, 0, false, true},
      {"RGBA with a linear gamma", PNG_COLOR_TYPE_RGBA, 8, PNG_INTERLACE_NONE, 1.0, false, false},
      {"RGB with a gamma of 2.2", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, 1 / 2.2, false, false},
      {"RGB with a transparent colour", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, 0, true, false},
      {"interlaced RGBA", PNG_COLOR_TYPE_RGBA, 8, PNG_INTERLACE_ADAM7, 0, false, false},
      {"16-bit RGBA", PNG_COLOR_TYPE_RGBA, 16, PNG_INTERLACE_NONE, 0, false, false},
      {"palette with alphas", PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_NONE, 0, true, false},
      {"grey", PNG_COLOR_TYPE_GRAY, 8, PNG_INTERLACE_NONE, 0, false, false},
      {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, PNG_INTERLACE_NONE, 0, false, false},
  };
  for (const PngKind& kind : kinds) {
    SCOPED_TRACE(kind.what);
    const Bytes file = LibpngFile(kind, 37, 23);
    std::optional<Image> decoded = DecodeImage(file, kind.what);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->Width(), 37);
    ASSERT_EQ(decoded->Height(), 23);
    EXPECT_EQ(Bytes(decoded->Bytes().begin(), decoded->Bytes().end()), SimplifiedRead(file));
    Image plain;
    std::string error;
    EXPECT_EQ(codec::DecodePlainPng(file, {}, plain, error), kind.plain);
    EXPECT_EQ(error, "");
  }
}

TEST(ImageCodec, JpegRoundTripsApproximatelyAsRgb) {
  Image original(32, 16, PixelFormat::RGB8);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 32; ++x) {
      original.SetPixel32(
          x, y,
          Color32(static_cast<std::uint8_t>(8 * x), static_cast<std::uint8_t>(16 * y), 128, 255));
    }
  }
  std::optional<Image> decoded = DecodeImage(Jpeg(original, 95));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->Format(), PixelFormat::RGB8);
  ASSERT_EQ(decoded->Width(), 32);
  ASSERT_EQ(decoded->Height(), 16);
  int worst = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 32; ++x) {
      const Color32 a = original.GetPixel32(x, y), b = decoded->GetPixel32(x, y);
      worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    }
  }
  EXPECT_LE(worst, 12);

  // An RGBA source encodes too (alpha dropped); its bottom row stays at the bottom.
  Image two_rows(8, 8);
  for (int x = 0; x < 8; ++x) {
    for (int y = 0; y < 8; ++y)
      two_rows.SetPixel32(x, y, y < 4 ? Color32(250, 0, 0, 9) : Color32(0, 0, 250, 9));
  }
  std::optional<Image> rows = DecodeImage(Jpeg(two_rows));
  ASSERT_TRUE(rows);
  EXPECT_GT(rows->GetPixel32(3, 0).r, 200);
  EXPECT_GT(rows->GetPixel32(3, 7).b, 200);
}

TEST(ImageCodec, DecodingIntoAnImageResizesIt) {
  Image target(2, 2, PixelFormat::RGB8);
  const Image source = testing::PatternImage(5, 3);
  ASSERT_TRUE(DecodeImageInto(target, Png(source)));
  EXPECT_EQ(target.Width(), 5);
  EXPECT_EQ(target.Height(), 3);
  EXPECT_EQ(target.Format(), PixelFormat::RGBA8);
  EXPECT_EQ(target.GetPixels32(), source.GetPixels32());
}

TEST(ImageCodec, BadInputsGiveAnErrorAndLeaveTheTargetAlone) {
  const Bytes png = Png(testing::PatternImage(16, 16));
  const Bytes jpeg = Jpeg(testing::PatternImage(16, 16));
  Bytes bad_crc = png;
  bad_crc[bad_crc.size() - 20] ^= 0x5A;  // inside the image data chunk
  // The image data chunk holds half its stream, sealed with the right CRC: rows are missing.
  Bytes cut_stream(png.begin(), png.begin() + 33);
  const std::uint32_t idat_length = (png[33] << 24) | (png[34] << 16) | (png[35] << 8) | png[36];
  const std::uint32_t half = idat_length / 2;
  cut_stream.insert(cut_stream.end(), {0, 0, 0, 0});
  PutBigEndian32(cut_stream, 33, half);
  cut_stream.insert(cut_stream.end(), png.begin() + 37, png.begin() + 41 + half);
  cut_stream.insert(cut_stream.end(), {0, 0, 0, 0});
  PutBigEndian32(cut_stream, 41 + half, static_cast<std::uint32_t>(crc32(0, cut_stream.data() + 37, 4 + half)));
  cut_stream.insert(cut_stream.end(), png.end() - 12, png.end());  // IEND
  DecodeLimits tiny;
  tiny.max_width = 8;
  DecodeLimits few_bytes;
  few_bytes.max_bytes = png.size() - 1;  // one byte short
  DecodeLimits few_pixels;
  few_pixels.max_pixels = 255;

  struct Case {
    const char* what;
    Bytes bytes;
    DecodeLimits limits;
    const char* reason;  // part of the error text
  } cases[] = {
      {"zero bytes", {}, {}, "no data"},
      {"wrong signature", {'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8}, {}, "not a PNG or JPEG"},
      {"signature only", Truncated(png, 8), {}, "PNG"},
      {"truncated PNG header", Truncated(png, 20), {}, "PNG"},
      {"truncated PNG data", Truncated(png, png.size() - 30), {}, "PNG"},
      {"damaged PNG data", bad_crc, {}, "PNG: IDAT: CRC error"},
      {"PNG stream cut short", cut_stream, {}, "PNG: Not enough image data"},
      {"truncated JPEG header", Truncated(jpeg, 40), {}, "JPEG"},
      {"truncated JPEG data", Truncated(jpeg, jpeg.size() - 40), {}, "Premature end"},
      {"PNG oversize", PngClaiming(100000, 100000), {}, "exceeds the limit of 16384 x 16384"},
      {"PNG too many pixels", PngClaiming(16000, 16000), {}, "pixels"},
      {"PNG zero width", PngClaiming(0, 4), {}, "PNG"},
      {"JPEG oversize", JpegClaiming(60000, 60000), {}, "exceeds the limit"},
      {"JPEG zero height", JpegClaiming(16, 0), {}, "JPEG"},
      {"over the width limit", png, tiny, "exceeds the limit of 8 x 16384"},
      {"over the byte limit", png, few_bytes, "exceed the limit of"},
      {"over the pixel limit", jpeg, few_pixels, "limit of 255 pixels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::LogCapture log;
    std::string error;
    EXPECT_FALSE(DecodeImage(c.bytes, "bad.img", c.limits, &error).has_value());
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot decode image \"bad.img\""));

    Image target = testing::PatternImage(3, 2, PixelFormat::RGB8);
    const Image before = target;
    EXPECT_FALSE(DecodeImageInto(target, c.bytes, "bad.img", c.limits));
    EXPECT_EQ(target, before);
  }
}

TEST(ImageCodec, EncodingRefusesWhatItCannotWrite) {
  testing::LogCapture log;
  std::string error;
  EXPECT_FALSE(EncodePng(Image(), &error));
  EXPECT_EQ(error, "the image is empty");
  EXPECT_FALSE(EncodeJpeg(Image(0, 3)));
  EXPECT_FALSE(EncodeJpeg(testing::PatternImage(2, 2), 0, &error));
  EXPECT_EQ(error, "quality 0 is outside 1..100");
  EXPECT_EQ(log.Count(LogLevel::Error), 3u);
}

}  // namespace
}  // namespace eng
