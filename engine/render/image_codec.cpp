/*
 * Guards the PNG and JPEG codecs: input is measured and recognised before a decoder sees it, and
 * images are checked before an encoder does. Inside, each step returns a reason as text, with an
 * empty string for success. The public functions turn a reason into a log line, an optional *error
 * and an empty result. CheckDecodedSize is for the codecs to call once a header has given the
 * dimensions, before pixel storage is allocated.
 */
#include "engine/render/image_codec.h"

#include <algorithm>
#include <array>

#include "engine/core/log.h"
#include "engine/render/codec_internal.h"

namespace eng {
namespace codec {

std::string CheckDecodedSize(std::uint64_t width, std::uint64_t height,
                             const DecodeLimits& limits) {
  const auto size_text = std::to_string(width) + " x " + std::to_string(height);
  if (width == 0 || height == 0) return "image size " + size_text + " is empty";
  // A negative limit is raised to 0 first; cast directly to unsigned it would become huge and let
  // every size through.
  if (width > static_cast<std::uint64_t>(std::max(limits.max_width, 0)) ||
      height > static_cast<std::uint64_t>(std::max(limits.max_height, 0))) {
    return "image size " + size_text + " exceeds the limit of " + std::to_string(limits.max_width) +
           " x " + std::to_string(limits.max_height);
  }
  // The sides are within int range by now, so the 64-bit product cannot overflow. By default 16384
  // x 4096 = 67108864 pixels just passes, while 16384 x 16384 is refused though each side is
  // allowed.
  if (width * height > limits.max_pixels) {
    return "image size " + size_text + " exceeds the limit of " +
           std::to_string(limits.max_pixels) + " pixels";
  }
  return {};
}

}  // namespace codec

namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::array<std::uint8_t, 3> kJpegSignature = {0xFF, 0xD8, 0xFF};

template <std::size_t N>
bool StartsWith(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, N>& prefix) {
  // The length is tested first, so input shorter than the signature is never read past its end.
  return bytes.size() >= N && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

std::string DecodeAny(std::span<const std::uint8_t> bytes, const DecodeLimits& limits, Image& out) {
  if (bytes.empty()) return "no data";
  // Size comes before format, so oversized input is refused whatever it holds.
  if (bytes.size() > limits.max_bytes) {
    return std::to_string(bytes.size()) + " bytes exceed the limit of " +
           std::to_string(limits.max_bytes);
  }
  switch (DetectImageFormat(bytes)) {
    case ImageFileFormat::Png:
      return codec::DecodePng(bytes, limits, out);
    case ImageFileFormat::Jpeg:
      return codec::DecodeJpeg(bytes, limits, out);
    case ImageFileFormat::Unknown:
      break;
  }
  return "not a PNG or JPEG file";
}

void Report(std::string_view what, std::string_view name, const std::string& reason,
            std::string* error) {
  LogError(std::string(what) + " \"" + std::string(name) + "\": " + reason);
  // Written only on failure; after a success *error keeps what it held.
  if (error != nullptr) *error = reason;
}

}  // namespace

ImageFileFormat DetectImageFormat(std::span<const std::uint8_t> bytes) {
  if (StartsWith(bytes, kPngSignature)) return ImageFileFormat::Png;
  if (StartsWith(bytes, kJpegSignature)) return ImageFileFormat::Jpeg;
  return ImageFileFormat::Unknown;
}

std::optional<Image> DecodeImage(std::span<const std::uint8_t> bytes, std::string_view name,
                                 const DecodeLimits& limits, std::string* error) {
  Image decoded;
  // The decoder fills a local image, so whatever it left there on failure is dropped.
  if (std::string reason = DecodeAny(bytes, limits, decoded); !reason.empty()) {
    Report("Cannot decode image", name, reason, error);
    return std::nullopt;
  }
  return decoded;
}

bool DecodeImageInto(Image& target, std::span<const std::uint8_t> bytes, std::string_view name,
                     const DecodeLimits& limits, std::string* error) {
  std::optional<Image> decoded = DecodeImage(bytes, name, limits, error);
  if (!decoded) return false;
  // The target is first touched here, after decoding has succeeded, and takes over size, format
  // and pixels together.
  target = std::move(*decoded);
  return true;
}

std::optional<std::vector<std::uint8_t>> EncodePng(const Image& image, std::string* error,
                                                   PngCompression compression, PngChannels channels) {
  std::vector<std::uint8_t> out;
  // The codec runs only for an image with pixels.
  std::string reason = image.Empty() ? "the image is empty" : codec::EncodePng(image, out, compression, channels);
  if (!reason.empty()) {
    Report("Cannot encode PNG of image",
           std::to_string(image.Width()) + " x " + std::to_string(image.Height()), reason, error);
    return std::nullopt;
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> EncodeJpeg(const Image& image, int quality,
                                                    std::string* error) {
  std::vector<std::uint8_t> out;
  std::string reason;
  if (image.Empty()) {
    reason = "the image is empty";
  } else if (quality < 1 || quality > 100) {
    reason = "quality " + std::to_string(quality) + " is outside 1..100";
  } else {
    reason = codec::EncodeJpeg(image, quality, out);
  }
  if (!reason.empty()) {
    Report("Cannot encode JPEG of image",
           std::to_string(image.Width()) + " x " + std::to_string(image.Height()), reason, error);
    return std::nullopt;
  }
  return out;
}

}  // namespace eng
