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
  return {image.Bytes().data(), image.Width(), image.Height(),
          static_cast<std::size_t>(image.Width()) * static_cast<std::size_t>(image.Channels())};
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

}  // namespace eng::pixel_access
