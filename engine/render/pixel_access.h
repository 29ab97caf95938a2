#pragma once
// Pixel reads, writes and bilinear taps shared by the 2D draws and the rasteriser (internal to
// engine/render). They run once per pixel, so they are inline and branch-free on channel counts.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "engine/math/color.h"
#include "engine/render/image.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng::pixel_access {

// Where one destination column (or row) samples the source: the two texels and the weight.
struct Tap {
  float coord;  // u or v
  int first;
  int second;
  float weight;  // of `second`
};

inline Tap MakeTap(float coord, int size) {
  const float f =
      std::clamp(coord * static_cast<float>(size) - 0.5f, 0.0f, static_cast<float>(size - 1));
  const int first = static_cast<int>(f);
  return {coord, first, std::min(first + 1, size - 1), f - static_cast<float>(first)};
}

// Pixel reads and writes run once per pixel of every draw, so they use SSE2 where the compiler
// offers it (every x86-64 build) and plain code elsewhere; both compute the same values.
// Channel counts are template arguments so that the loops carry no branches on them.
#if defined(__SSE2__)

// x86 is little-endian: the first byte in memory is the lowest, red.
template <int Channels>
__m128 LoadBytes(const std::uint8_t* p) {
  std::uint32_t packed = 0xFF000000u;  // an RGB pixel reads opaque
  std::memcpy(&packed, p, Channels);
  const __m128i zero = _mm_setzero_si128();
  const __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(packed));
  return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero));
}

// Color is four floats and nothing else, so it moves to and from a register in one go.
static_assert(sizeof(Color) == 4 * sizeof(float) && std::is_trivially_copyable_v<Color>);

inline Color ToColorOf(__m128 v) { return std::bit_cast<Color>(v); }
inline __m128 LoadColor(const Color& c) { return std::bit_cast<__m128>(c); }

template <int Channels>
Color LoadPixel(const std::uint8_t* p) {
  return ToColorOf(_mm_mul_ps(LoadBytes<Channels>(p), _mm_set1_ps(1.0f / 255.0f)));
}

template <int Channels>
[[gnu::always_inline]] inline Color Bilinear(const std::uint8_t* low_row,
                                             const std::uint8_t* high_row, const Tap& column,
                                             float ty) {
  const std::size_t a = static_cast<std::size_t>(column.first) * Channels;
  const std::size_t b = static_cast<std::size_t>(column.second) * Channels;
  const __m128 tx = _mm_set1_ps(column.weight);
  const __m128 sx = _mm_set1_ps(1.0f - column.weight);
  const __m128 low = _mm_add_ps(_mm_mul_ps(LoadBytes<Channels>(low_row + a), sx),
                                _mm_mul_ps(LoadBytes<Channels>(low_row + b), tx));
  const __m128 high = _mm_add_ps(_mm_mul_ps(LoadBytes<Channels>(high_row + a), sx),
                                 _mm_mul_ps(LoadBytes<Channels>(high_row + b), tx));
  const __m128 mixed =
      _mm_add_ps(_mm_mul_ps(low, _mm_set1_ps(1.0f - ty)), _mm_mul_ps(high, _mm_set1_ps(ty)));
  return ToColorOf(_mm_mul_ps(mixed, _mm_set1_ps(1.0f / 255.0f)));
}

// ToByte on four channels at once.
template <int Channels>
void StorePixel(std::uint8_t* p, const Color& c) {
  __m128 x = _mm_mul_ps(LoadColor(c), _mm_set1_ps(255.0f));
  x = _mm_min_ps(_mm_max_ps(x, _mm_setzero_ps()), _mm_set1_ps(255.0f));  // NaN goes to 0 first
  __m128i whole = _mm_cvttps_epi32(_mm_add_ps(x, _mm_set1_ps(0.5f)));
  whole = _mm_packus_epi16(_mm_packs_epi32(whole, whole), whole);
  const auto packed = static_cast<std::uint32_t>(_mm_cvtsi128_si32(whole));
  std::memcpy(p, &packed, Channels);
}

#else

template <int Channels>
Color LoadPixel(const std::uint8_t* p) {
  constexpr float k = 1.0f / 255.0f;
  return {p[0] * k, p[1] * k, p[2] * k, Channels == 4 ? p[3] * k : 1.0f};
}

template <int Channels>
[[gnu::always_inline]] inline Color Bilinear(const std::uint8_t* low_row,
                                             const std::uint8_t* high_row, const Tap& column,
                                             float ty) {
  const std::size_t a = static_cast<std::size_t>(column.first) * Channels;
  const std::size_t b = static_cast<std::size_t>(column.second) * Channels;
  const float tx = column.weight;
  auto channel = [&](int c) {
    auto texel = [c](const std::uint8_t* p) {
      return c < Channels ? static_cast<float>(p[c]) : 255.0f;
    };
    const float low = texel(low_row + a) * (1.0f - tx) + texel(low_row + b) * tx;
    const float high = texel(high_row + a) * (1.0f - tx) + texel(high_row + b) * tx;
    return (low * (1.0f - ty) + high * ty) * (1.0f / 255.0f);
  };
  return {channel(0), channel(1), channel(2), channel(3)};
}

template <int Channels>
void StorePixel(std::uint8_t* p, const Color& c) {
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  if constexpr (Channels == 4) p[3] = ToByte(c.a);
}

#endif

// An image's storage as the per-pixel samplers read it, without a call per pixel.
struct ImageView {
  const std::uint8_t* data = nullptr;
  int width = 0;
  int height = 0;
  std::size_t stride = 0;  // bytes a row
};

inline ImageView ViewOf(const Image& image) {
  const std::size_t channels = image.Format() == PixelFormat::RGB8 ? 3 : 4;
  return {image.Bytes().data(), image.Width(), image.Height(),
          static_cast<std::size_t>(image.Width()) * channels};
}

// A bilinear sample (Channels channels, not empty) at (u, v), clamped at the edges.
template <int Channels>
[[gnu::always_inline]] inline Color SampleBilinear(const ImageView& image, float u, float v) {
  const Tap column = MakeTap(u, image.width);
  const Tap row = MakeTap(v, image.height);
  return Bilinear<Channels>(image.data + static_cast<std::size_t>(row.first) * image.stride,
                            image.data + static_cast<std::size_t>(row.second) * image.stride,
                            column, row.weight);
}

// Image::Sample's arithmetic: texels as c / 255, mixed along x, then along y. A weight of 0
// leaves the first texel exactly as it is (x + (y - x) * 0 == x for finite texels), so the
// mix skips it and a tap on a texel centre needs that one texel alone.
#if defined(__SSE2__)
using Texel = __m128;
template <int Channels>
[[gnu::always_inline]] inline Texel TexelAt(const std::uint8_t* p) {
  return _mm_div_ps(LoadBytes<Channels>(p), _mm_set1_ps(255.0f));
}
[[gnu::always_inline]] inline Texel MixTexels(Texel a, Texel b, float t) {
  return t == 0.0f ? a : _mm_add_ps(a, _mm_mul_ps(_mm_sub_ps(b, a), _mm_set1_ps(t)));
}
inline Color ColorOfTexel(Texel t) { return ToColorOf(t); }
#else
using Texel = Color;
template <int Channels>
inline Texel TexelAt(const std::uint8_t* p) {
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, Channels == 4 ? p[3] / 255.0f : 1.0f};
}
inline Texel MixTexels(Texel a, Texel b, float t) {
  if (t == 0.0f) return a;
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline Color ColorOfTexel(Texel t) { return t; }
#endif

// Image::Sample's value, bit for bit. Coordinates must be finite; the image not empty.
template <int Channels>
[[gnu::always_inline]] inline Color SampleLikeImage(const ImageView& image, float u, float v) {
  const Tap column = MakeTap(u, image.width);
  const Tap row = MakeTap(v, image.height);
  const auto line = [&](const std::uint8_t* texels) {
    const Texel first = TexelAt<Channels>(texels + static_cast<std::size_t>(column.first) * Channels);
    if (column.weight == 0.0f) return first;
    return MixTexels(first, TexelAt<Channels>(texels + static_cast<std::size_t>(column.second) * Channels),
                     column.weight);
  };
  const Texel bottom = line(image.data + static_cast<std::size_t>(row.first) * image.stride);
  if (row.weight == 0.0f) return ColorOfTexel(bottom);
  return ColorOfTexel(
      MixTexels(bottom, line(image.data + static_cast<std::size_t>(row.second) * image.stride), row.weight));
}

// SampleLikeImage for a stream of taps that often share their four texels, as the pixels of a
// row do on a magnified texture: the last four read are kept, converted, while taps stay on them.
template <int Channels>
class TexelCache {
 public:
  TexelCache() = default;
  explicit TexelCache(const ImageView& image) : image_(image) {}

  [[gnu::always_inline]] Color At(float u, float v) {
    const Tap column = MakeTap(u, image_.width);
    const Tap row = MakeTap(v, image_.height);
    if (column.first != x_ || row.first != y_) {
      const std::uint8_t* low = image_.data + static_cast<std::size_t>(row.first) * image_.stride;
      const auto a = static_cast<std::size_t>(column.first) * Channels;
      // A texel centre (a copy at the texture's own size) reads one texel; nothing is kept.
      if (column.weight == 0.0f && row.weight == 0.0f) return ColorOfTexel(TexelAt<Channels>(low + a));
      const std::uint8_t* high = image_.data + static_cast<std::size_t>(row.second) * image_.stride;
      const auto b = static_cast<std::size_t>(column.second) * Channels;
      c00_ = TexelAt<Channels>(low + a);
      c10_ = TexelAt<Channels>(low + b);
      c01_ = TexelAt<Channels>(high + a);
      c11_ = TexelAt<Channels>(high + b);
      x_ = column.first;
      y_ = row.first;
    }
    return ColorOfTexel(MixTexels(MixTexels(c00_, c10_, column.weight), MixTexels(c01_, c11_, column.weight),
                                  row.weight));
  }

 private:
  ImageView image_;
  int x_ = -1;
  int y_ = -1;
  Texel c00_{}, c10_{}, c01_{}, c11_{};
};

}  // namespace eng::pixel_access
