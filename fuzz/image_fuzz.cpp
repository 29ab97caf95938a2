// Decodes arbitrary bytes as an image. A decode must either fail cleanly, leaving the target
// as it was, or give an image within the limits that survives a PNG round trip.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/render/image_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    eng::Log::Current().SetEcho(false);
    return true;
  }();
  (void)quiet;

  eng::DecodeLimits limits;
  limits.max_pixels = 4u << 20;  // keeps each run's memory small; the checks are the same
  eng::Image target(3, 2, eng::PixelFormat::RGB8);
  target.SetPixel32(1, 1, eng::Color32(1, 2, 3, 255));
  const eng::Image before = target;

  const std::span<const std::uint8_t> bytes(data, size);
  if (!eng::DecodeImageInto(target, bytes, "fuzz", limits)) {
    if (!(target == before)) std::abort();
    return 0;
  }
  if (target.Empty() ||
      static_cast<std::uint64_t>(target.Width()) * target.Height() > limits.max_pixels) {
    std::abort();
  }
  const auto png = eng::EncodePng(target);
  if (!png) std::abort();
  const auto again = eng::DecodeImage(*png, "fuzz round trip", limits);
  if (!again || again->GetPixels32() != target.GetPixels32()) std::abort();
  return 0;
}
