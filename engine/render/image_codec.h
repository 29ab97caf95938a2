#pragma once
// PNG and JPEG files in and out of `Image`. Decoding is of outside input: the sizes are
// capped, a failure is an error text and never an image, and a target is left untouched.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/image.h"

namespace eng {

enum class ImageFileFormat { Unknown, Png, Jpeg };

// By signature only: PNG's eight-byte magic, JPEG's FF D8 FF.
ImageFileFormat DetectImageFormat(std::span<const std::uint8_t> bytes);

struct DecodeLimits {
  std::size_t max_bytes = 64u << 20;  // input size
  int max_width = 16384;
  int max_height = 16384;
  std::uint64_t max_pixels = 64ull << 20;  // width x height
};

// PNG decodes to RGBA8, JPEG to RGB8. On failure (no data, over a limit, not PNG or JPEG,
// truncated or malformed): no image, an error logged naming `name`, and the reason in *error
// when given.
std::optional<Image> DecodeImage(std::span<const std::uint8_t> bytes,
                                 std::string_view name = "image", const DecodeLimits& limits = {},
                                 std::string* error = nullptr);

// Decodes into an existing image, which takes the decoded size and format. On failure the
// target keeps its previous content, size and format.
bool DecodeImageInto(Image& target, std::span<const std::uint8_t> bytes,
                     std::string_view name = "image", const DecodeLimits& limits = {},
                     std::string* error = nullptr);

// How hard a PNG's deflate works: Small for files that are kept and shipped, Fast (about a
// quarter of the deflate's time, files some two fifths larger) for pictures only looked at.
enum class PngCompression { Small, Fast };
// The channels a PNG stores: the image's own (RGBA or RGB), or RGB alone (alpha dropped, as
// the image converted to RGB8 would store them).
enum class PngChannels { Own, Rgb };

// PNG of the image. None (and an error logged) for an empty image.
std::optional<std::vector<std::uint8_t>> EncodePng(const Image& image, std::string* error = nullptr,
                                                   PngCompression compression = PngCompression::Small,
                                                   PngChannels channels = PngChannels::Own);

// Baseline JPEG, quality 1..100; alpha is dropped.
std::optional<std::vector<std::uint8_t>> EncodeJpeg(const Image& image, int quality = 75,
                                                    std::string* error = nullptr);

}  // namespace eng
