#pragma once
// Small images for the render tests.

#include <cstdint>
#include <vector>

#include "engine/render/image.h"

namespace eng::testing {

// Every pixel distinct: r = 10x, g = 10y, b = 200 - 5(x + y), a = 255 - 7(x + y).
inline Image PatternImage(int width, int height, PixelFormat format = PixelFormat::RGBA8) {
  Image image(width, height, format);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.SetPixel32(x, y,
                       Color32(static_cast<std::uint8_t>(10 * x), static_cast<std::uint8_t>(10 * y),
                               static_cast<std::uint8_t>(200 - 5 * (x + y)),
                               static_cast<std::uint8_t>(255 - 7 * (x + y))));
    }
  }
  return image;
}

inline Image Filled(int width, int height, const Color& color,
                    PixelFormat format = PixelFormat::RGBA8) {
  Image image(width, height, format);
  image.Fill(color);
  return image;
}

// Every byte from a fixed pseudo-random sequence of `seed`.
inline Image NoiseImage(int width, int height, PixelFormat format, std::uint32_t seed) {
  Image image(width, height, format);
  for (std::uint8_t& byte : image.MutableBytes()) {
    seed = seed * 1664525u + 1013904223u;
    byte = static_cast<std::uint8_t>(seed >> 24);
  }
  return image;
}

// The number of pixels whose bytes differ between two images of the same size.
inline int ChangedPixels(const Image& a, const Image& b) {
  int changed = 0;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) changed += a.GetPixel32(x, y) == b.GetPixel32(x, y) ? 0 : 1;
  }
  return changed;
}

}  // namespace eng::testing
