// The PNG files the game reads by the hundred (its own pictures and everything the content
// tools write: 8-bit RGB or RGBA, not interlaced, with no chunk that changes how the pixels
// read) go through libpng's low-level reader, which can skip the zlib stream's Adler-32 of
// the inflated rows: summing them cost more than inflating them.
//
// Skipping it loses no check that matters. Each chunk's CRC-32 covers the compressed bytes
// as they were written and is still verified, so a damaged or cut file is refused as before;
// inflate still refuses a malformed stream, and rows missing from it are still an error. The
// Adler-32 would only add a check that the writer deflated the right rows.
//
// libpng reports errors by longjmp: the frames that call into it hold only trivially
// destructible locals, so the jump skips no destructor.

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/render/codec_internal.h"

namespace eng::codec {
namespace {

// What the callbacks touch.
struct Reader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at;
  char message[200];
};

void ReadBytes(png_structp png, png_bytep to, std::size_t length) {
  auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
  if (length > reader->size - reader->at) png_error(png, "read beyond end of data");
  std::memcpy(to, reader->data + reader->at, length);
  reader->at += length;
}

[[noreturn]] void OnError(png_structp png, png_const_charp message) {
  auto* reader = static_cast<Reader*>(png_get_error_ptr(png));
  std::snprintf(reader->message, sizeof reader->message, "%s", message);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}  // a warning fails nothing

// Chunks after which the pixels are more than the stored bytes.
constexpr png_uint_32 kPixelChunks =
    PNG_INFO_gAMA | PNG_INFO_sBIT | PNG_INFO_cHRM | PNG_INFO_PLTE | PNG_INFO_tRNS | PNG_INFO_bKGD | PNG_INFO_hIST |
    PNG_INFO_sRGB | PNG_INFO_iCCP;

enum class Header { Plain, Other, Failed };

Header ReadHeader(png_structp png, png_infop info, png_uint_32* width, png_uint_32* height) {
  if (setjmp(png_jmpbuf(png))) return Header::Failed;
  png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
  png_set_benign_errors(png, 1);  // as the simplified reader: benign errors are warnings
  png_read_info(png, info);
  int depth = 0, colour = 0, interlace = 0;
  png_get_IHDR(png, info, width, height, &depth, &colour, &interlace, nullptr, nullptr);
  if (depth != 8 || (colour != PNG_COLOR_TYPE_RGB && colour != PNG_COLOR_TYPE_RGBA) ||
      interlace != PNG_INTERLACE_NONE || png_get_valid(png, info, kPixelChunks) != 0)
    return Header::Other;
  if (colour == PNG_COLOR_TYPE_RGB) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  return png_get_rowbytes(png, info) == static_cast<std::size_t>(*width) * 4 ? Header::Plain : Header::Other;
}

// File rows go top-down; ours are stored bottom-up, `top` pointing at the last.
bool ReadRows(png_structp png, std::uint8_t* top, std::size_t stride, png_uint_32 height) {
  if (setjmp(png_jmpbuf(png))) return false;
  for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, top - y * stride, nullptr);
  return true;
}

struct ReadStruct {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ReadStruct() = default;
  ReadStruct(const ReadStruct&) = delete;
  ReadStruct& operator=(const ReadStruct&) = delete;
  ~ReadStruct() { png_destroy_read_struct(&png, &info, nullptr); }
};

std::uint32_t BigEndian(const std::uint8_t* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}

// Every chunk after the signature framed inside the bytes, with its CRC-32 right, up to an
// end chunk, with pixel data before it.
bool ChunksSound(std::span<const std::uint8_t> bytes) {
  constexpr std::size_t kSignature = 8, kFrame = 12;  // length, type and CRC around the data
  bool pixels = false;
  for (std::size_t at = kSignature; bytes.size() - at >= kFrame;) {
    const std::uint8_t* chunk = bytes.data() + at;
    const std::uint32_t length = BigEndian(chunk);
    if (length > bytes.size() - at - kFrame) return false;
    const std::uint8_t* type = chunk + 4;
    if (crc32(0, type, length + 4) != BigEndian(type + 4 + length)) return false;
    if (std::memcmp(type, "IDAT", 4) == 0) pixels = true;
    if (std::memcmp(type, "IEND", 4) == 0) return pixels;
    at += kFrame + length;
  }
  return false;
}

}  // namespace

bool OutlinePlainPng(std::span<const std::uint8_t> bytes, const DecodeLimits& limits, int& width, int& height) {
  if (bytes.size() <= 8 || bytes.size() > limits.max_bytes) return false;
  Reader reader{bytes.data(), bytes.size(), 0, {}};
  ReadStruct read;
  read.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, OnError, OnWarning);
  if (read.png) read.info = png_create_info_struct(read.png);
  if (!read.info) return false;
  png_set_read_fn(read.png, &reader, ReadBytes);
  png_uint_32 w = 0, h = 0;
  if (ReadHeader(read.png, read.info, &w, &h) != Header::Plain || !CheckDecodedSize(w, h, limits).empty() ||
      !ChunksSound(bytes))
    return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

bool DecodePlainPng(std::span<const std::uint8_t> bytes, const DecodeLimits& limits, Image& out,
                    std::string& error) {
  Reader reader{bytes.data(), bytes.size(), 0, {}};
  ReadStruct read;
  read.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, OnError, OnWarning);
  if (read.png) read.info = png_create_info_struct(read.png);
  if (!read.info) return false;  // the simplified reader says why
  png_set_read_fn(read.png, &reader, ReadBytes);
  png_uint_32 width = 0, height = 0;
  switch (ReadHeader(read.png, read.info, &width, &height)) {
    case Header::Other:
      return false;
    case Header::Failed:
      error = std::string("PNG: ") + reader.message;
      return true;
    case Header::Plain:
      break;
  }
  if (error = CheckDecodedSize(width, height, limits); !error.empty()) return true;
  Image decoded;
  try {
    // Every row is read over, and a failed read drops the image.
    if (!decoded.ReinitializeForOverwrite(static_cast<int>(width), static_cast<int>(height), PixelFormat::RGBA8)) {
      error = "PNG: cannot hold an image of that size";
      return true;
    }
  } catch (const std::bad_alloc&) {
    error = "PNG: out of memory";
    return true;
  }
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  if (!ReadRows(read.png, decoded.MutableBytes().data() + (height - 1) * stride, stride, height)) {
    error = std::string("PNG: ") + reader.message;
    return true;
  }
  out = std::move(decoded);
  return true;
}

}  // namespace eng::codec
