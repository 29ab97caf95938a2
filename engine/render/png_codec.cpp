// PNG decoding: the common files through libpng's low-level reader (png_plain_read.cpp), the
// others through its simplified API, which keeps libpng's longjmp inside libpng's own C
// frames, so nothing here is skipped by it. Encoding filters and deflates strips of rows in
// parallel (png_deflate.cpp) and lets libpng write the chunks around them.

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <new>

#include "engine/render/codec_internal.h"

namespace eng::codec {
namespace {

// Frees whatever libpng holds in the control structure, on every path.
struct PngImage {
  png_image image{};
  PngImage() { image.version = PNG_IMAGE_VERSION; }
  ~PngImage() { png_image_free(&image); }
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;
};

std::string PngMessage(const png_image& image) { return std::string("PNG: ") + image.message; }

// libpng's writer appends into storage reserved in full beforehand, so the callback can
// neither throw nor fail.
struct ContainerSink {
  std::uint8_t* data;
  std::size_t capacity;
  std::size_t size;
  bool overflow;
};

void SinkWrite(png_structp png, png_bytep bytes, std::size_t length) {
  auto* sink = static_cast<ContainerSink*>(png_get_io_ptr(png));
  if (length > sink->capacity - sink->size) {
    sink->overflow = true;
    png_error(png, "the container outgrew its reserve");
  }
  std::memcpy(sink->data + sink->size, bytes, length);
  sink->size += length;
}

void SinkFlush(png_structp) {}

// Only trivially destructible locals live across the setjmp: a longjmp skips nothing.
bool WriteChunks(ContainerSink* sink, png_uint_32 width, png_uint_32 height, int color_type,
                 const std::uint8_t* idat, std::size_t idat_size) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, sink, SinkWrite, SinkFlush);
  png_set_IHDR(png, info, width, height, 8, color_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // A chunk holds at most 2^31 - 1 bytes.
  constexpr std::size_t kMaxChunk = 1u << 30;
  for (std::size_t at = 0; at < idat_size; at += kMaxChunk)
    png_write_chunk(png, reinterpret_cast<png_const_bytep>("IDAT"), idat + at, std::min(kMaxChunk, idat_size - at));
  png_write_chunk(png, reinterpret_cast<png_const_bytep>("IEND"), nullptr, 0);
  png_destroy_write_struct(&png, &info);
  return true;
}

std::string WritePngContainer(const Image& image, bool rgb, const std::vector<std::uint8_t>& idat,
                              std::vector<std::uint8_t>& out) {
  // Signature, IHDR, the IDAT chunks' frames and IEND, with room to spare.
  const std::size_t reserve = idat.size() + 12 * (idat.size() / (1u << 30) + 1) + 256;
  std::vector<std::uint8_t> encoded;
  try {
    encoded.resize(reserve);
  } catch (const std::bad_alloc&) {
    return "PNG: out of memory";
  }
  ContainerSink sink{encoded.data(), encoded.size(), 0, false};
  const int color_type = rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA;
  if (!WriteChunks(&sink, static_cast<png_uint_32>(image.Width()), static_cast<png_uint_32>(image.Height()),
                   color_type, idat.data(), idat.size()))
    return sink.overflow ? "PNG: the file outgrew its reserve" : "PNG: libpng could not write the file";
  encoded.resize(sink.size);
  out = std::move(encoded);
  return {};
}

}  // namespace

std::string DecodePng(std::span<const std::uint8_t> bytes, const DecodeLimits& limits, Image& out) {
  if (std::string error; DecodePlainPng(bytes, limits, out, error)) return error;
  PngImage png;
  if (!png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size())) {
    return PngMessage(png.image);
  }
  if (std::string size_error = CheckDecodedSize(png.image.width, png.image.height, limits);
      !size_error.empty()) {
    return size_error;
  }
  png.image.format = PNG_FORMAT_RGBA;
  Image decoded;
  try {
    // libpng writes every row, and a failed read drops the image.
    if (!decoded.ReinitializeForOverwrite(static_cast<int>(png.image.width), static_cast<int>(png.image.height),
                                          PixelFormat::RGBA8)) {
      return "PNG: cannot hold an image of that size";
    }
  } catch (const std::bad_alloc&) {
    return "PNG: out of memory";
  }
  // A negative stride makes libpng store the first (top) file row last: our rows go bottom-up.
  const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(png.image));
  if (!png_image_finish_read(&png.image, nullptr, decoded.MutableBytes().data(), stride, nullptr)) {
    return PngMessage(png.image);
  }
  out = std::move(decoded);
  return {};
}

std::string EncodePng(const Image& image, std::vector<std::uint8_t>& out, PngCompression compression,
                      PngChannels channels) {
  std::vector<std::uint8_t> idat;
  if (std::string error = DeflatePngRows(image, idat, compression, channels); !error.empty()) return error;
  return WritePngContainer(image, channels == PngChannels::Rgb || image.Channels() == 3, idat, out);
}

}  // namespace eng::codec
