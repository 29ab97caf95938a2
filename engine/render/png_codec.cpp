// PNG through libpng's simplified API: it keeps libpng's longjmp inside libpng's own C frames,
// so nothing here is skipped by it.

#include <png.h>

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

}  // namespace

std::string DecodePng(std::span<const std::uint8_t> bytes, const DecodeLimits& limits, Image& out) {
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
    if (!decoded.Reinitialize(static_cast<int>(png.image.width), static_cast<int>(png.image.height),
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

std::string EncodePng(const Image& image, std::vector<std::uint8_t>& out) {
  PngImage png;
  png.image.width = static_cast<png_uint_32>(image.Width());
  png.image.height = static_cast<png_uint_32>(image.Height());
  png.image.format = image.Format() == PixelFormat::RGB8 ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
  const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(png.image));
  png_alloc_size_t size = 0;
  if (!png_image_write_get_memory_size(png.image, size, 0, image.Bytes().data(), stride, nullptr)) {
    return PngMessage(png.image);
  }
  std::vector<std::uint8_t> encoded(size);
  if (!png_image_write_to_memory(&png.image, encoded.data(), &size, 0, image.Bytes().data(), stride,
                                 nullptr)) {
    return PngMessage(png.image);
  }
  encoded.resize(size);
  out = std::move(encoded);
  return {};
}

}  // namespace eng::codec
