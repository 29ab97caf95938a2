#pragma once
// Inside the rasteriser: the per-pixel loop of the inline tinted shading (source x tint x
// multiply) along one row. Every constant of the span is a value of its own (a byte written
// to the target may alias anything reached through a pointer, which would reload it per
// pixel), u and v are tapped together in one vector, and the arithmetic is that of
// SampleBilinear, Over and StorePixel step for step, so the bytes are the same.

#include <cstddef>
#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/render/blend.h"
#include "engine/render/pixel_access.h"
#include "engine/render/rasterizer.h"

namespace eng::raster_detail {

using blend_detail::Lanes;
using LaneInts = int __attribute__((vector_size(16)));

// The texture as a span samples it: at uv * scale + offset (lanes 0 and 1: u and v).
struct SpanSource {
  pixel_access::ImageView image;
  Lanes scale{1.0f, 1.0f, 1.0f, 1.0f};
  Lanes offset{0.0f, 0.0f, 0.0f, 0.0f};
  Lanes size{1.0f, 1.0f, 1.0f, 1.0f};  // width, height
  Lanes last{0.0f, 0.0f, 0.0f, 0.0f};  // width - 1, height - 1
  // The same for two pixels at once: (u, v, u, v).
  Lanes scale2{1.0f, 1.0f, 1.0f, 1.0f};
  Lanes offset2{0.0f, 0.0f, 0.0f, 0.0f};
  Lanes size2{1.0f, 1.0f, 1.0f, 1.0f};
  Lanes last2{0.0f, 0.0f, 0.0f, 0.0f};
  bool repeat = false;
};

inline SpanSource SpanSourceOf(const RasterTexture& texture, const pixel_access::ImageView& image) {
  SpanSource s;
  s.image = image;
  s.scale = Lanes{texture.scale.x, texture.scale.y, 1.0f, 1.0f};
  s.offset = Lanes{texture.offset.x, texture.offset.y, 0.0f, 0.0f};
  const auto w = static_cast<float>(image.width), h = static_cast<float>(image.height);
  s.size = Lanes{w, h, 1.0f, 1.0f};
  s.last = Lanes{w - 1.0f, h - 1.0f, 0.0f, 0.0f};
  s.scale2 = Lanes{texture.scale.x, texture.scale.y, texture.scale.x, texture.scale.y};
  s.offset2 = Lanes{texture.offset.x, texture.offset.y, texture.offset.x, texture.offset.y};
  s.size2 = Lanes{w, h, w, h};
  s.last2 = Lanes{w - 1.0f, h - 1.0f, w - 1.0f, h - 1.0f};
  s.repeat = texture.repeat;
  return s;
}

// The fraction of each lane in [0, 1); 0 where a lane is too large to have one worth sampling.
[[gnu::always_inline]] inline Lanes FractLanes(Lanes x) {
  const Lanes zero{};
  const Lanes magnitude = x < zero ? -x : x;
  const LaneInts small = magnitude < Lanes{1e7f, 1e7f, 1e7f, 1e7f};
  const Lanes kept = small ? x : zero;
  Lanes whole = __builtin_convertvector(__builtin_convertvector(kept, LaneInts), Lanes);
  whole = whole > kept ? whole - 1.0f : whole;
  return small ? kept - whole : zero;
}

// The source at uv (lanes 0 and 1), as SampleSource gives it: non-finite coordinates read 0,
// repeat wraps first, the taps are clamped at the edges.
template <int Channels>
[[gnu::always_inline]] inline Color SampleSpan(const SpanSource& s, Lanes uv) {
  const Lanes zero{};
  Lanes t = uv * s.scale + s.offset;
  t = (t - t) == zero ? t : zero;  // NaN and infinities go to 0
  if (s.repeat) t = FractLanes(t);
  Lanes f = t * s.size - 0.5f;
  f = f > zero ? f : zero;
  f = f < s.last ? f : s.last;
  const LaneInts first = __builtin_convertvector(f, LaneInts);
  const Lanes weight = f - __builtin_convertvector(first, Lanes);
  const int width = s.image.width, height = s.image.height;
  const pixel_access::Tap column{t[0], first[0], first[0] + 1 < width ? first[0] + 1 : width - 1, weight[0]};
  const int second_row = first[1] + 1 < height ? first[1] + 1 : height - 1;
  return pixel_access::Bilinear<Channels>(s.image.data + static_cast<std::size_t>(first[1]) * s.image.stride,
                                          s.image.data + static_cast<std::size_t>(second_row) * s.image.stride,
                                          column, weight[1]);
}

// The constants of one row's span of a triangle.
struct TintedSpan {
  std::uint8_t* row = nullptr;  // the target's row
  float* depth_row = nullptr;   // or none
  bool depth_test = false;
  bool depth_write = false;
  int x0 = 0, x1 = 0;  // the covered pixels, inclusive
  Lanes geo, col, geo_dx, col_dx;  // (z, 1 / w, u / w, v / w) and colour / w at x0, and their steps
  float affine_w = 1.0f;           // the w of every corner when affine
  Lanes multiply;
};

// Shades x0 .. x1 as source x tint x multiply and writes them (blended when Blend).
template <int SourceChannels, int TargetChannels, bool Affine, bool Blend>
[[gnu::always_inline]] inline void FillTintedSpan(const TintedSpan& span_in, const SpanSource& source) {
  const TintedSpan s = span_in;
  Lanes geo = s.geo, col = s.col;
  for (int x = s.x0; x <= s.x1; ++x, geo += s.geo_dx, col += s.col_dx) {
    const float z = geo[0];
    if (s.depth_test && !(z <= s.depth_row[x])) continue;
    const float w = Affine ? s.affine_w : 1.0f / geo[1];
    Color sample(1.0f, 1.0f, 1.0f, 1.0f);
    if constexpr (SourceChannels != 0) sample = SampleSpan<SourceChannels>(source, Lanes{geo[2] * w, geo[3] * w, 0.0f, 0.0f});
    Lanes shaded = blend_detail::ToLanes(sample) * (col * w) * s.multiply;
    std::uint8_t* p = s.row + static_cast<std::size_t>(x) * TargetChannels;
    if constexpr (Blend) {
      if (shaded[3] > 0.0f) {
        pixel_access::StorePixel<TargetChannels>(
            p, Over(blend_detail::FromLanes(shaded), pixel_access::LoadPixel<TargetChannels>(p)));
      }
    } else {
      shaded[3] = 1.0f;
      pixel_access::StorePixel<TargetChannels>(p, blend_detail::FromLanes(shaded));
    }
    if (s.depth_write) s.depth_row[x] = z;
  }
}

#if defined(__SSE2__)

// The same shading in integers, for tints and multiplies within 0 .. 1: the source tapped at
// 1/256 texel, colours in 8.8 fixed point, blends in integers. Within a unit of the last
// place of the bytes the float loop gives.
namespace fixed {

template <int Channels>
[[gnu::always_inline]] inline __m128i LoadTexel(const std::uint8_t* p) {
  std::uint32_t packed = 0;
  if constexpr (Channels == 4) {
    std::memcpy(&packed, p, 4);
  } else {
    // An RGB pixel reads opaque. Its bytes are put together in a register: copied into the
    // low bytes of a word in memory they would be read back only once the copies land.
    std::uint16_t low = 0;
    std::memcpy(&low, p, 2);
    packed = 0xFF000000u | (static_cast<std::uint32_t>(p[2]) << 16) | low;
  }
  return _mm_cvtsi32_si128(static_cast<int>(packed));
}

// Two neighbouring pixels, as LoadTexel reads each, in the low 32 bits and the next 32.
template <int Channels>
[[gnu::always_inline]] inline __m128i LoadTexels2(const std::uint8_t* p) {
  if constexpr (Channels == 4) {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
  } else {
    return _mm_unpacklo_epi32(LoadTexel<Channels>(p), LoadTexel<Channels>(p + Channels));
  }
}

template <int Channels>
__m128i Bilinear88(const pixel_access::ImageView& image, int tx, int ty);

// SampleSpan's taps in 1/256 texel for the coordinates in the lanes of uv, each lane mapped by
// the same lane of scale, offset, size and last.
[[gnu::always_inline]] inline LaneInts TapsOf(__m128 uv, __m128 scale, __m128 offset, __m128 size, __m128 last,
                                              bool repeat) {
  const __m128 zero = _mm_setzero_ps();
  __m128 t = _mm_add_ps(_mm_mul_ps(uv, scale), offset);
  t = _mm_and_ps(t, _mm_cmpeq_ps(_mm_sub_ps(t, t), zero));  // NaN and infinities go to 0
  if (repeat) {
    // Beyond 1e7 a lane keeps no fraction: clamped there (a whole number) it comes out 0.
    const __m128 limit = _mm_set1_ps(1e7f);
    t = _mm_min_ps(_mm_max_ps(t, _mm_sub_ps(zero, limit)), limit);
    __m128 whole = _mm_cvtepi32_ps(_mm_cvttps_epi32(t));
    whole = _mm_sub_ps(whole, _mm_and_ps(_mm_cmpgt_ps(whole, t), _mm_set1_ps(1.0f)));
    t = _mm_sub_ps(t, whole);
  }
  __m128 f = _mm_sub_ps(_mm_mul_ps(t, size), _mm_set1_ps(0.5f));
  f = _mm_min_ps(_mm_max_ps(f, zero), last);
  return std::bit_cast<LaneInts>(_mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(f, _mm_set1_ps(256.0f)), _mm_set1_ps(0.5f))));
}

// The source at uv (lanes 0 and 1) in 8.8 (lanes 0 .. 3: r, g, b, a), the taps as SampleSpan's.
template <int Channels>
[[gnu::always_inline]] inline __m128i SampleSpan88(const SpanSource& s, Lanes uv) {
  const LaneInts at = TapsOf(std::bit_cast<__m128>(uv), std::bit_cast<__m128>(s.scale), std::bit_cast<__m128>(s.offset),
                             std::bit_cast<__m128>(s.size), std::bit_cast<__m128>(s.last), s.repeat);
  return Bilinear88<Channels>(s.image, at[0], at[1]);
}

// The two texture rows a tap at ty (in 1/256 texel, within the image) mixes, and their weights.
struct TapRows {
  const std::uint8_t* low;
  const std::uint8_t* high;
  __m128i weights;  // (256 - wy, wy) in each 32-bit lane
};

// The rows from texel row y0 (within the image) with the given weights.
[[gnu::always_inline]] inline TapRows RowsAt(const pixel_access::ImageView& s, int y0, __m128i weights) {
  const std::uint8_t* low = s.data + static_cast<std::size_t>(y0) * s.stride;
  return {low, y0 + 1 < s.height ? low + s.stride : low, weights};
}

[[gnu::always_inline]] inline TapRows TapRowsOf(const pixel_access::ImageView& s, int ty) {
  const int wy = ty & 255;
  return RowsAt(s, ty >> 8, _mm_set1_epi32((wy << 16) | (256 - wy)));
}

// The texels of column x0 and of the next (the last column again at the right edge, unless
// !ClampRight, where the caller knows the tap is short of it) in both rows: [low row | high
// row], each channel in 16 bits.
template <int Channels, bool ClampRight = true>
[[gnu::always_inline]] inline void ColumnsOf(const TapRows& r, int width, int x0, __m128i& first, __m128i& second) {
  const auto a = static_cast<std::size_t>(x0) * Channels;
  const __m128i zero_i = _mm_setzero_si128();
  if (!ClampRight || x0 + 1 < width) {
    // Both columns of a row in one read: [low first, high first, low second, high second].
    const __m128i both = _mm_unpacklo_epi32(LoadTexels2<Channels>(r.low + a), LoadTexels2<Channels>(r.high + a));
    first = _mm_unpacklo_epi8(both, zero_i);
    second = _mm_unpackhi_epi8(both, zero_i);
    return;
  }
  first = _mm_unpacklo_epi8(_mm_unpacklo_epi32(LoadTexel<Channels>(r.low + a), LoadTexel<Channels>(r.high + a)), zero_i);
  second = first;
}

// The columns mixed along y by the rows' weights, to 8.8 in lanes 0 .. 3. `mixed_x` is both
// rows mixed along x: (256 - wx) * first + wx * second, exactly.
[[gnu::always_inline]] inline __m128i MixRows88(__m128i mixed_x, __m128i weights) {
  // Each channel's two rows paired (halved to fit the signed multiply-add).
  const __m128i halves = _mm_srli_epi16(mixed_x, 1);
  const __m128i pairs = _mm_unpacklo_epi16(halves, _mm_srli_si128(halves, 8));
  const __m128i mixed = _mm_madd_epi16(pairs, weights);
  // 8.15 to 8.8, packed to unsigned 16 bits through the signed pack.
  const __m128i biased = _mm_sub_epi32(_mm_srli_epi32(mixed, 7), _mm_set1_epi32(32768));
  return _mm_add_epi16(_mm_packs_epi32(biased, biased), _mm_set1_epi16(static_cast<short>(0x8000)));
}

// MixRows88 of two taps at once: the first's in lanes 0 .. 3, the second's in 4 .. 7.
[[gnu::always_inline]] inline __m128i MixRows88x2(__m128i mixed_x0, __m128i weights0, __m128i mixed_x1, __m128i weights1) {
  const __m128i halves0 = _mm_srli_epi16(mixed_x0, 1), halves1 = _mm_srli_epi16(mixed_x1, 1);
  const __m128i low_rows = _mm_unpacklo_epi64(halves0, halves1), high_rows = _mm_unpackhi_epi64(halves0, halves1);
  const __m128i bias = _mm_set1_epi32(32768);
  const __m128i biased0 = _mm_sub_epi32(_mm_srli_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(low_rows, high_rows), weights0), 7), bias);
  const __m128i biased1 = _mm_sub_epi32(_mm_srli_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(low_rows, high_rows), weights1), 7), bias);
  return _mm_add_epi16(_mm_packs_epi32(biased0, biased1), _mm_set1_epi16(static_cast<short>(0x8000)));
}

// Column x0 and the next mixed along x by wx (in every lane): first * 256 + (second - first) *
// wx, which is (256 - wx) * first + wx * second, exactly (the sum is within 16 bits, however
// the product wraps). Without ClampRight the caller knows the tap is short of the last column.
template <int Channels, bool ClampRight = true>
[[gnu::always_inline]] inline __m128i MixColumns(const TapRows& r, int width, int x0, __m128i wx) {
  __m128i first, second;
  ColumnsOf<Channels, ClampRight>(r, width, x0, first, second);
  return _mm_add_epi16(_mm_slli_epi16(first, 8), _mm_mullo_epi16(_mm_sub_epi16(second, first), wx));
}

// The bilinear tap at tx (in 1/256 texel, within the image) between two rows, in 8.8, lanes 0 .. 3.
template <int Channels, bool ClampRight = true>
[[gnu::always_inline]] inline __m128i Bilinear88(const TapRows& r, int width, int tx) {
  return MixRows88(MixColumns<Channels, ClampRight>(r, width, tx >> 8, _mm_set1_epi16(static_cast<short>(tx & 255))),
                   r.weights);
}

// The weights of two taps at once, (tx, ty) in lanes 0, 1 and 2, 3 of `at` (1/256 texel): for
// each tap k, wx in every 16-bit lane and the rows' (256 - wy, wy) in each 32-bit lane, as
// Bilinear88 and TapRowsOf make them.
struct PairWeights {
  __m128i wx[2], wy[2];
};

[[gnu::always_inline]] inline PairWeights PairWeightsOf(LaneInts at) {
  const __m128i fraction = _mm_and_si128(std::bit_cast<__m128i>(at), _mm_set1_epi32(255));
  const __m128i inverse = _mm_sub_epi32(_mm_set1_epi32(256), fraction);
  // Each lane's fraction in both of its 16-bit halves; (256 - f, f) in the same way.
  const __m128i doubled = _mm_or_si128(_mm_slli_epi32(fraction, 16), fraction);
  const __m128i rows = _mm_or_si128(_mm_slli_epi32(fraction, 16), inverse);
  PairWeights w;
  w.wx[0] = _mm_shuffle_epi32(doubled, _MM_SHUFFLE(0, 0, 0, 0));
  w.wx[1] = _mm_shuffle_epi32(doubled, _MM_SHUFFLE(2, 2, 2, 2));
  w.wy[0] = _mm_shuffle_epi32(rows, _MM_SHUFFLE(1, 1, 1, 1));
  w.wy[1] = _mm_shuffle_epi32(rows, _MM_SHUFFLE(3, 3, 3, 3));
  return w;
}

// The bilinear tap at (tx, ty) in 1/256 texel (within the image) in 8.8, lanes 0 .. 3.
template <int Channels>
[[gnu::always_inline]] inline __m128i Bilinear88(const pixel_access::ImageView& image, int tx, int ty) {
  return Bilinear88<Channels>(TapRowsOf(image, ty), image.width, tx);
}

// Lanes in 0 .. 1 as 0 .. 65534 (x 2^16), for _mm_mulhi_epu16.
[[gnu::always_inline]] inline __m128i Fraction16(Lanes v) {
  const Lanes zero{}, one{1.0f, 1.0f, 1.0f, 1.0f};
  v = v > zero ? v : zero;
  v = v < one ? v : one;
  const LaneInts whole = __builtin_convertvector(v * 32767.0f + 0.5f, LaneInts);
  const __m128i packed = _mm_packs_epi32(std::bit_cast<__m128i>(whole), std::bit_cast<__m128i>(whole));
  return _mm_slli_epi16(packed, 1);
}

// 8.8 to bytes, rounded; the four lanes packed in the low 32 bits.
[[gnu::always_inline]] inline std::uint32_t Bytes88(__m128i c) {
  const __m128i rounded = _mm_srli_epi16(_mm_add_epi16(c, _mm_set1_epi16(128)), 8);
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(rounded, rounded)));
}

template <int Channels>
[[gnu::always_inline]] inline void Store(std::uint8_t* p, std::uint32_t packed) {
  std::memcpy(p, &packed, Channels);
}

// Bytes88 of two pixels (lanes 0 .. 3 and 4 .. 7) into the low 32 bits and the next 32.
[[gnu::always_inline]] inline std::uint64_t Bytes88x2(__m128i c) {
  const __m128i rounded = _mm_srli_epi16(_mm_add_epi16(c, _mm_set1_epi16(128)), 8);
  return static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_packus_epi16(rounded, rounded)));
}

template <int Channels>
[[gnu::always_inline]] inline void Store2(std::uint8_t* p, std::uint64_t packed) {
  if constexpr (Channels == 4) {
    std::memcpy(p, &packed, 8);
  } else {
    Store<3>(p, static_cast<std::uint32_t>(packed));
    Store<3>(p + 3, static_cast<std::uint32_t>(packed >> 32));
  }
}

// `shaded` over opaque pixels `destination` (8.8): the source's weight is sa, its alpha (in
// each lane of `alpha`) to 0 .. 65535.
[[gnu::always_inline]] inline __m128i OverOpaque88(__m128i shaded, __m128i destination, __m128i alpha) {
  const __m128i sa = _mm_adds_epu16(alpha, _mm_srli_epi16(alpha, 8));
  return _mm_add_epi16(_mm_mulhi_epu16(shaded, sa), _mm_mulhi_epu16(destination, _mm_xor_si128(sa, _mm_set1_epi32(-1))));
}

// `shaded` (8.8, straight alpha) over the pixel at p, as Over: the result's alpha is
// a = sa + da (1 - sa) and its colour the mix of source and destination by sa / a.
template <int Channels>
[[gnu::always_inline]] inline void Blend(std::uint8_t* p, __m128i shaded) {
  const __m128i destination = _mm_slli_epi16(_mm_unpacklo_epi8(LoadTexel<Channels>(p), _mm_setzero_si128()), 8);
  if (Channels == 3 || p[3] == 255) {
    // Over an opaque pixel (most of them) the source's weight is sa and the result opaque,
    // worked out in the vector alone. A clear source writes the pixel's bytes back as they
    // were: d 256 x 65535 / 65536 rounds to d.
    const __m128i mixed = OverOpaque88(shaded, destination, _mm_shufflelo_epi16(shaded, _MM_SHUFFLE(3, 3, 3, 3)));
    Store<Channels>(p, Bytes88(mixed) | 0xFF000000u);
    return;
  }
  const int alpha = _mm_extract_epi16(shaded, 3);
  if (alpha == 0) return;  // a clear source leaves the pixel as it was
  const int sa = std::min(alpha + (alpha >> 8), 65535);  // 0 .. 1 as 0 .. 65535
  const int destination_alpha = p[3];
  int weight = 0;  // of the source
  std::uint32_t out_alpha = 0;
  if (destination_alpha == 0) {
    // Over a clear pixel the source stands as it is (a = sa, so the weight is whole).
    weight = 65535;
    out_alpha = static_cast<std::uint32_t>(std::min((sa + 128) / 257, 255)) << 24;
  } else {
    // Unsigned: 255 * 257 * 65535 is past the range of an int.
    const int da = static_cast<int>((static_cast<std::uint32_t>(destination_alpha) * 257u *
                                     static_cast<std::uint32_t>(65535 - sa)) >> 16);
    const int a = sa + da;
    // sa 2^16 / a, truncated. Divided in double rather than integers (a quarter of the cost
    // per pixel): both are exact there, and the quotient's rounding error (under 2^-36) is far
    // below the 1 / a by which a quotient that is not whole stands off the next whole number.
    const double quotient = static_cast<double>(static_cast<std::uint32_t>(sa) << 16) / static_cast<double>(a);
    weight = std::min(static_cast<int>(quotient), 65535);
    out_alpha = static_cast<std::uint32_t>(std::min((a + 128) / 257, 255)) << 24;
  }
  const __m128i mixed = _mm_add_epi16(_mm_mulhi_epu16(shaded, _mm_set1_epi16(static_cast<short>(weight))),
                                      _mm_mulhi_epu16(destination, _mm_set1_epi16(static_cast<short>(65535 - weight))));
  Store<Channels>(p, (Bytes88(mixed) & 0x00FFFFFFu) | out_alpha);
}

// Blend of two pixels at once (`shaded`: the first's lanes 0 .. 3, the second's 4 .. 7), the
// same bytes as each alone.
template <int Channels>
[[gnu::always_inline]] inline void Blend2(std::uint8_t* p, __m128i shaded) {
  if (Channels == 3 || (p[3] == 255 && p[7] == 255)) {
    const __m128i destination = _mm_slli_epi16(_mm_unpacklo_epi8(LoadTexels2<Channels>(p), _mm_setzero_si128()), 8);
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(shaded, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    Store2<Channels>(p, Bytes88x2(OverOpaque88(shaded, destination, alpha)) | 0xFF000000FF000000u);
  } else {
    Blend<Channels>(p, shaded);
    Blend<Channels>(p + Channels, _mm_srli_si128(shaded, 8));
  }
}

// On an affine span the taps move by the same amount each pixel: stepped in 1/65536 texel
// from the span's first pixel (so a row's taps do not depend on the band drawn), wrapped
// (textures of power-of-two sizes) and clamped at the edges per pixel.
struct SteppedTaps {
  bool on = false;
  std::int64_t u = 0, v = 0, du = 0, dv = 0;
  std::int64_t u_wrap = -1, v_wrap = -1;  // masks of a repeating texture's period; -1: none
  std::int64_t bias = 0;                  // the half texel taken off after the wrap
  std::int64_t u_last = 0, v_last = 0;
  [[gnu::always_inline]] int X() const { return Clamped((u & u_wrap) - bias, u_last); }
  [[gnu::always_inline]] int Y() const { return Clamped((v & v_wrap) - bias, v_last); }
  [[gnu::always_inline]] void Step() {
    u += du;
    v += dv;
  }
  [[gnu::always_inline]] static int Clamped(std::int64_t t, std::int64_t last) {
    t = t < 0 ? 0 : (t > last ? last : t);
    return static_cast<int>((t + 128) >> 8);
  }
  // True when u of a texture that does not repeat stays, over `steps` steps, inside the texture
  // and short of its last column: X() then clamps nothing, nor does the tap of the next column.
  bool Inside(int steps) const { return Within(steps, u_last - 128); }
  // True when u of a texture that does not repeat stays within [0, last) over `steps` steps.
  bool Within(int steps, std::int64_t last) const {
    if (u_wrap != -1 || bias != 0) return false;
    const std::int64_t end = u + du * steps;
    return std::min(u, end) >= 0 && std::max(u, end) < last;
  }
  // True when every tap of a span whose v does not change falls on a texel's centre: its
  // weights along x and y are 0 at each step. Wrapping and the clamps at the edges keep them 0
  // (they move a tap by whole texels), so the first step's fraction and du settle it.
  bool OnTexels() const {
    const auto on_texel = [this](std::int64_t t) { return (((t - bias) + 128) & 0xFF00) == 0; };
    return dv == 0 && (du & 0xFFFF) == 0 && on_texel(u) && on_texel(v);
  }
};

inline std::int64_t RoundedFixed(double x) {
  x *= 65536.0;
  return x >= 0.0 ? static_cast<std::int64_t>(x + 0.5) : -static_cast<std::int64_t>(-x + 0.5);
}

inline SteppedTaps SteppedTapsOf(const SpanSource& s, const TintedSpan& span) {
  SteppedTaps taps;
  const auto power_of_two = [](int n) { return (n & (n - 1)) == 0; };
  if (s.repeat && !(power_of_two(s.image.width) && power_of_two(s.image.height))) return taps;
  const float w = span.affine_w;
  // uv * scale + offset at the first pixel and its step, in texture periods.
  const double pu = static_cast<double>(span.geo[2] * w) * s.scale[0] + s.offset[0];
  const double pv = static_cast<double>(span.geo[3] * w) * s.scale[1] + s.offset[1];
  const double du = static_cast<double>(span.geo_dx[2]) * w * s.scale[0];
  const double dv = static_cast<double>(span.geo_dx[3]) * w * s.scale[1];
  // Far outside the texture (or not finite) the taps go through SampleSpan88.
  const double limit = s.repeat ? 1e6 : 1e4;
  const double pixels = span.x1 - span.x0 + 1;
  const auto within = [&](double t, double d) { return std::abs(t) < limit && std::abs(t) + std::abs(d) * pixels < limit; };
  if (!within(pu, du) || !within(pv, dv)) return taps;
  const double width = s.size[0], height = s.size[1];
  taps.on = true;
  if (s.repeat) {
    taps.u = RoundedFixed(pu * width);
    taps.v = RoundedFixed(pv * height);
    taps.u_wrap = (static_cast<std::int64_t>(s.image.width) << 16) - 1;
    taps.v_wrap = (static_cast<std::int64_t>(s.image.height) << 16) - 1;
    taps.bias = 32768;
  } else {
    taps.u = RoundedFixed(pu * width - 0.5);
    taps.v = RoundedFixed(pv * height - 0.5);
  }
  taps.du = RoundedFixed(du * width);
  taps.dv = RoundedFixed(dv * height);
  taps.u_last = static_cast<std::int64_t>(s.image.width - 1) << 16;
  taps.v_last = static_cast<std::int64_t>(s.image.height - 1) << 16;
  return taps;
}

// The shaded pixel (8.8) written at p, blended or opaque.
template <int Channels, bool Blend>
[[gnu::always_inline]] inline void Put(std::uint8_t* p, __m128i shaded) {
  if constexpr (Blend) {
    fixed::Blend<Channels>(p, shaded);
  } else {
    Store<Channels>(p, Bytes88(shaded) | 0xFF000000u);
  }
}

// Put of two neighbouring pixels at once (the first's lanes 0 .. 3, the second's 4 .. 7).
template <int Channels, bool Blend>
[[gnu::always_inline]] inline void Put2(std::uint8_t* p, __m128i shaded) {
  if constexpr (Blend) {
    Blend2<Channels>(p, shaded);
  } else {
    Store2<Channels>(p, Bytes88x2(shaded) | 0xFF000000FF000000u);
  }
}

// The tints of two pixels, for Put2: `tint` when the span's is constant, else each pixel's.
[[gnu::always_inline]] inline __m128i PairTint(const TintedSpan& s, bool constant_tint, __m128i tint, Lanes col0, float w0,
                                               Lanes col1, float w1) {
  if (constant_tint) return tint;  // Fraction16 fills lanes 4 .. 7 as 0 .. 3
  return _mm_unpacklo_epi64(Fraction16(col0 * w0 * s.multiply), Fraction16(col1 * w1 * s.multiply));
}

// FillTintedSpan's affine spans of a texture whose taps step in fixed point, two pixels at a
// time (lane for lane each pixel's arithmetic). Along a row whose v does not change (every
// upright quad) the texture's two rows and their weights hold for the whole span and are
// settled once.
// Inside: the taps need no clamp along x (SteppedTaps::Inside). Magnified (along a constant
// row only): two pixels or more a texel, so that neighbours mostly tap the same columns.
template <int SourceChannels, int TargetChannels, bool Blend, bool ConstantRow, bool Inside, bool Magnified = false>
[[gnu::always_inline]] inline void FillSteppedSpan(const TintedSpan& s, const SpanSource& source, SteppedTaps taps,
                                                   bool constant_tint, __m128i tint) {
  Lanes col = s.col;
  float z = s.geo[0];
  const float dz = s.geo_dx[0];
  const int width = source.image.width;
  const TapRows fixed_rows = ConstantRow ? TapRowsOf(source.image, taps.Y()) : TapRows{};
  // Along one texture row, neighbouring pixels of a magnified texture tap the same two
  // columns: each pair is read once and kept as first * 256 and second - first, whose sum with
  // (second - first) * wx is the mix along x exactly (it stays within 16 bits). Where few
  // neighbours share them, keeping them costs more than it saves.
  int columns_at = -1;
  __m128i base = _mm_setzero_si128(), delta = _mm_setzero_si128();
  // The tap at (tx, ty) mixed along x ([low row | high row]), and its rows' weights.
  const auto mixed = [&](int tx, int ty, __m128i& weights) __attribute__((always_inline)) {
    const int x0 = tx >> 8;
    const __m128i wx = _mm_set1_epi16(static_cast<short>(tx & 255));
    if constexpr (ConstantRow && Magnified) {
      weights = fixed_rows.weights;
      if (x0 != columns_at) {
        columns_at = x0;
        __m128i first, second;
        ColumnsOf<SourceChannels, !Inside>(fixed_rows, width, x0, first, second);
        base = _mm_slli_epi16(first, 8);
        delta = _mm_sub_epi16(second, first);
      }
      return _mm_add_epi16(base, _mm_mullo_epi16(delta, wx));
    } else {
      const TapRows rows = ConstantRow ? fixed_rows : TapRowsOf(source.image, ty);
      weights = rows.weights;
      return MixColumns<SourceChannels, !Inside>(rows, width, x0, wx);
    }
  };
  // Where the pixel the taps stand at taps (ty only where the rows change).
  const auto tap_x = [&]() __attribute__((always_inline)) { return Inside ? static_cast<int>((taps.u + 128) >> 8) : taps.X(); };
  const auto tap_y = [&]() __attribute__((always_inline)) { return ConstantRow ? 0 : taps.Y(); };
  const auto one = [&](int x, int tx, int ty, float at_z, Lanes at_col) __attribute__((always_inline)) {
    __m128i weights;
    const __m128i mixed_x = mixed(tx, ty, weights);
    const __m128i sample = MixRows88(mixed_x, weights);
    const __m128i k = constant_tint ? tint : Fraction16(at_col * s.affine_w * s.multiply);
    Put<TargetChannels, Blend>(s.row + static_cast<std::size_t>(x) * TargetChannels, _mm_mulhi_epu16(sample, k));
    if (s.depth_write) s.depth_row[x] = at_z;
  };
  int x = s.x0;
  for (; x < s.x1; x += 2) {
    const float z0 = z, z1 = z0 + dz;
    z = z1 + dz;
    const Lanes col0 = col, col1 = col0 + s.col_dx;
    col = col1 + s.col_dx;
    const int tx0 = tap_x(), ty0 = tap_y();
    taps.Step();
    const int tx1 = tap_x(), ty1 = tap_y();
    taps.Step();
    const bool draw0 = !s.depth_test || z0 <= s.depth_row[x];
    const bool draw1 = !s.depth_test || z1 <= s.depth_row[x + 1];
    if (draw0 && draw1) {
      __m128i weights0, weights1;
      const __m128i mixed0 = mixed(tx0, ty0, weights0);
      const __m128i mixed1 = mixed(tx1, ty1, weights1);
      const __m128i k = PairTint(s, constant_tint, tint, col0, s.affine_w, col1, s.affine_w);
      Put2<TargetChannels, Blend>(s.row + static_cast<std::size_t>(x) * TargetChannels,
                                  _mm_mulhi_epu16(MixRows88x2(mixed0, weights0, mixed1, weights1), k));
      if (s.depth_write) {
        s.depth_row[x] = z0;
        s.depth_row[x + 1] = z1;
      }
    } else if (draw0) {
      one(x, tx0, ty0, z0, col0);
    } else if (draw1) {
      one(x + 1, tx1, ty1, z1, col1);
    }
  }
  if (x == s.x1 && (!s.depth_test || z <= s.depth_row[x])) one(x, tap_x(), tap_y(), z, col);
}

// FillSteppedSpan's spans whose taps all fall on texel centres (SteppedTaps::OnTexels: a
// texture drawn texel for pixel, or by whole texels). The bilinear mix of weights 0 is the
// texel itself in 8.8, exactly, so each pixel reads one texel. Within: every tap inside the
// texture, where its column is u rounded to whole texels without a clamp.
template <int SourceChannels, int TargetChannels, bool Blend, bool Within>
[[gnu::always_inline]] inline void FillTexelSpan(const TintedSpan& s, const SpanSource& source, SteppedTaps taps,
                                                 bool constant_tint, __m128i tint) {
  Lanes col = s.col;
  float z = s.geo[0];
  const float dz = s.geo_dx[0];
  const std::uint8_t* texels = source.image.data + static_cast<std::size_t>(taps.Y() >> 8) * source.image.stride;
  for (int x = s.x0; x <= s.x1; ++x, z += dz, col += s.col_dx, taps.Step()) {
    if (s.depth_test && !(z <= s.depth_row[x])) continue;
    const int column = Within ? static_cast<int>((taps.u + 128) >> 16) : taps.X() >> 8;
    const __m128i texel = LoadTexel<SourceChannels>(texels + static_cast<std::size_t>(column) * SourceChannels);
    const __m128i sample = _mm_slli_epi16(_mm_unpacklo_epi8(texel, _mm_setzero_si128()), 8);
    const __m128i k = constant_tint ? tint : Fraction16(col * s.affine_w * s.multiply);
    Put<TargetChannels, Blend>(s.row + static_cast<std::size_t>(x) * TargetChannels, _mm_mulhi_epu16(sample, k));
    if (s.depth_write) s.depth_row[x] = z;
  }
}

// FillTexelSpan's runs of one texel a pixel, in order, of one tint, with no depth: two pixels at
// a time, lane for lane the same arithmetic. `texel` is the first pixel's.
template <int SourceChannels, int TargetChannels, bool Blend>
[[gnu::always_inline]] inline void FillTexelRun(const TintedSpan& s, const std::uint8_t* texel, __m128i tint) {
  const __m128i zero = _mm_setzero_si128();
  std::uint8_t* p = s.row + static_cast<std::size_t>(s.x0) * TargetChannels;
  int x = s.x0;
  for (; x < s.x1; x += 2, texel += 2 * SourceChannels, p += 2 * TargetChannels) {
    // Fraction16 fills lanes 4 .. 7 of the tint as 0 .. 3.
    const __m128i shaded = _mm_mulhi_epu16(_mm_slli_epi16(_mm_unpacklo_epi8(LoadTexels2<SourceChannels>(texel), zero), 8), tint);
    Put2<TargetChannels, Blend>(p, shaded);
  }
  if (x == s.x1) {
    const __m128i shaded = _mm_mulhi_epu16(_mm_slli_epi16(_mm_unpacklo_epi8(LoadTexel<SourceChannels>(texel), zero), 8), tint);
    Put<TargetChannels, Blend>(p, shaded);
  }
}

// FillTintedSpan's perspective spans of a texture, two pixels at a time: the attributes still
// step pixel by pixel (the same sums), while the divide by w and the taps' arithmetic run on
// both pixels' (u, v) in one vector, lane for lane the operations SampleSpan88 does.
// ConstantRow: 1 / w and v / w do not step along the span (an affine span along which v stays
// the same), so neither do w and the texture's two rows, which are worked out once.
template <int SourceChannels, int TargetChannels, bool Blend, bool ConstantRow = false>
[[gnu::always_inline]] inline void FillPerspectiveSpan(const TintedSpan& s, const SpanSource& source,
                                                       bool constant_tint, __m128i tint) {
  const __m128 scale = std::bit_cast<__m128>(source.scale2), offset = std::bit_cast<__m128>(source.offset2);
  const __m128 size = std::bit_cast<__m128>(source.size2), last = std::bit_cast<__m128>(source.last2);
  Lanes geo = s.geo, col = s.col;
  __m128 constant_w = _mm_setzero_ps();
  TapRows constant_rows{};
  if constexpr (ConstantRow) {
    constant_w = _mm_div_ps(_mm_set1_ps(1.0f), _mm_set1_ps(geo[1]));
    const __m128 uv = std::bit_cast<__m128>(Lanes{geo[2], geo[3], geo[2], geo[3]});
    const LaneInts at = TapsOf(_mm_mul_ps(uv, constant_w), scale, offset, size, last, source.repeat);
    constant_rows = TapRowsOf(source.image, at[1]);
  }
  // A tap's next column and row are within the image when short of these (each tap: width,
  // height; no limit on the rows where they are settled for the span).
  const int row_limit = ConstantRow ? INT_MAX : source.image.height;
  const __m128i limits = _mm_setr_epi32(source.image.width, row_limit, source.image.width, row_limit);
  // Tap k of a pair (k = 0, 1) mixed along x, its weights worked out for both at once, and the
  // weights of its rows.
  const auto mixed = [&](const LaneInts& at, const PairWeights& weights, int k, __m128i& row_weights)
                         __attribute__((always_inline)) {
    const int tx = at[2 * k], ty = at[2 * k + 1];
    const TapRows rows = ConstantRow ? constant_rows : RowsAt(source.image, ty >> 8, weights.wy[k]);
    row_weights = rows.weights;
    return MixColumns<SourceChannels>(rows, source.image.width, tx >> 8, weights.wx[k]);
  };
  const auto one = [&](int x, const LaneInts& at, const PairWeights& weights, int k, float z, Lanes c, float w)
                       __attribute__((always_inline)) {
    __m128i row_weights;
    const __m128i mixed_x = mixed(at, weights, k, row_weights);
    const __m128i sample = MixRows88(mixed_x, row_weights);
    const __m128i tint_k = constant_tint ? tint : Fraction16(c * w * s.multiply);
    Put<TargetChannels, Blend>(s.row + static_cast<std::size_t>(x) * TargetChannels, _mm_mulhi_epu16(sample, tint_k));
    if (s.depth_write) s.depth_row[x] = z;
  };
  int x = s.x0;
  for (; x < s.x1; x += 2) {
    const Lanes geo0 = geo, geo1 = geo0 + s.geo_dx, col0 = col, col1 = col0 + s.col_dx;
    geo = geo1 + s.geo_dx;
    col = col1 + s.col_dx;
    const bool draw0 = !s.depth_test || geo0[0] <= s.depth_row[x];
    const bool draw1 = !s.depth_test || geo1[0] <= s.depth_row[x + 1];
    if (!draw0 && !draw1) continue;
    const __m128 a = std::bit_cast<__m128>(geo0), b = std::bit_cast<__m128>(geo1);
    // (w0, w0, w1, w1) and (u0, v0, u1, v1).
    const __m128 w = ConstantRow ? constant_w : _mm_div_ps(_mm_set1_ps(1.0f), _mm_shuffle_ps(a, b, _MM_SHUFFLE(1, 1, 1, 1)));
    const LaneInts at = TapsOf(_mm_mul_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 2, 3, 2)), w), scale, offset, size, last,
                               source.repeat);
    const Lanes ws = std::bit_cast<Lanes>(w);
    const PairWeights weights = PairWeightsOf(at);
    if (draw0 && draw1) {
      // Mostly both taps are short of the texture's last column and row: their texels are then
      // found without a clamp, the tests made for both at once.
      const __m128i texel = _mm_srai_epi32(std::bit_cast<__m128i>(at), 8);
      const bool inside = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmplt_epi32(_mm_add_epi32(texel, _mm_set1_epi32(1)), limits))) == 15;
      __m128i row_weights0, row_weights1, mixed0, mixed1;
      if (inside) {
        const LaneInts at_texel = std::bit_cast<LaneInts>(texel);
        const auto rows_of = [&](int k) __attribute__((always_inline)) {
          if constexpr (ConstantRow) return constant_rows;
          const std::uint8_t* low = source.image.data + static_cast<std::size_t>(at_texel[2 * k + 1]) * source.image.stride;
          return TapRows{low, low + source.image.stride, weights.wy[k]};
        };
        const TapRows rows0 = rows_of(0), rows1 = rows_of(1);
        row_weights0 = rows0.weights;
        row_weights1 = rows1.weights;
        mixed0 = MixColumns<SourceChannels, false>(rows0, source.image.width, at_texel[0], weights.wx[0]);
        mixed1 = MixColumns<SourceChannels, false>(rows1, source.image.width, at_texel[2], weights.wx[1]);
      } else {
        mixed0 = mixed(at, weights, 0, row_weights0);
        mixed1 = mixed(at, weights, 1, row_weights1);
      }
      const __m128i k = PairTint(s, constant_tint, tint, col0, ws[0], col1, ws[2]);
      Put2<TargetChannels, Blend>(s.row + static_cast<std::size_t>(x) * TargetChannels,
                                  _mm_mulhi_epu16(MixRows88x2(mixed0, row_weights0, mixed1, row_weights1), k));
      if (s.depth_write) {
        s.depth_row[x] = geo0[0];
        s.depth_row[x + 1] = geo1[0];
      }
    } else if (draw0) {
      one(x, at, weights, 0, geo0[0], col0, ws[0]);
    } else {
      one(x + 1, at, weights, 1, geo1[0], col1, ws[2]);
    }
  }
  if (x == s.x1 && (!s.depth_test || geo[0] <= s.depth_row[x])) {
    const float w = 1.0f / geo[1];
    const __m128i k = constant_tint ? tint : Fraction16(col * w * s.multiply);
    const __m128i sample = SampleSpan88<SourceChannels>(source, Lanes{geo[2] * w, geo[3] * w, 0.0f, 0.0f});
    Put<TargetChannels, Blend>(s.row + static_cast<std::size_t>(x) * TargetChannels, _mm_mulhi_epu16(sample, k));
    if (s.depth_write) s.depth_row[x] = geo[0];
  }
}

// FillTintedSpan in integers. `tint` is the span's tint x multiply when `constant_tint`.
template <int SourceChannels, int TargetChannels, bool Affine, bool Blend>
[[gnu::always_inline]] inline void FillTintedSpan(const TintedSpan& span_in, const SpanSource& source,
                                                  bool constant_tint, __m128i tint) {
  if constexpr (!Affine && SourceChannels != 0) {
    FillPerspectiveSpan<SourceChannels, TargetChannels, Blend>(span_in, source, constant_tint, tint);
    return;
  }
  const TintedSpan s = span_in;
  if constexpr (Affine && SourceChannels != 0) {
    const SteppedTaps taps = SteppedTapsOf(source, s);
    if (taps.on && taps.OnTexels()) {
      if (!taps.Within(s.x1 - s.x0, taps.u_last + 1)) {
        FillTexelSpan<SourceChannels, TargetChannels, Blend, false>(s, source, taps, constant_tint, tint);
      } else if (taps.du == 65536 && constant_tint && !s.depth_test && !s.depth_write) {
        const std::uint8_t* texel = source.image.data + static_cast<std::size_t>(taps.Y() >> 8) * source.image.stride +
                                    static_cast<std::size_t>((taps.u + 128) >> 16) * SourceChannels;
        FillTexelRun<SourceChannels, TargetChannels, Blend>(s, texel, tint);
      } else {
        FillTexelSpan<SourceChannels, TargetChannels, Blend, true>(s, source, taps, constant_tint, tint);
      }
      return;
    }
    if (taps.on) {
      const bool inside = taps.Inside(s.x1 - s.x0);
      if (taps.dv == 0 && std::abs(taps.du) < 32768) {
        inside ? FillSteppedSpan<SourceChannels, TargetChannels, Blend, true, true, true>(s, source, taps, constant_tint, tint)
               : FillSteppedSpan<SourceChannels, TargetChannels, Blend, true, false, true>(s, source, taps, constant_tint, tint);
      } else if (taps.dv == 0) {
        inside ? FillSteppedSpan<SourceChannels, TargetChannels, Blend, true, true>(s, source, taps, constant_tint, tint)
               : FillSteppedSpan<SourceChannels, TargetChannels, Blend, true, false>(s, source, taps, constant_tint, tint);
      } else {
        inside ? FillSteppedSpan<SourceChannels, TargetChannels, Blend, false, true>(s, source, taps, constant_tint, tint)
               : FillSteppedSpan<SourceChannels, TargetChannels, Blend, false, false>(s, source, taps, constant_tint, tint);
      }
      return;
    }
    // Taps too far out to step, or a repeating texture of another size. Every corner has the
    // same 1 / w, which the span carries unchanged, so dividing by it gives affine_w exactly:
    // the perspective span's pairs tap the same texels with the same tint.
    if (s.geo_dx[1] == 0.0f && s.geo_dx[3] == 0.0f) {
      FillPerspectiveSpan<SourceChannels, TargetChannels, Blend, true>(span_in, source, constant_tint, tint);
    } else {
      FillPerspectiveSpan<SourceChannels, TargetChannels, Blend>(span_in, source, constant_tint, tint);
    }
    return;
  }
  // Untextured.
  Lanes geo = s.geo, col = s.col;
  for (int x = s.x0; x <= s.x1; ++x, geo += s.geo_dx, col += s.col_dx) {
    const float z = geo[0];
    if (s.depth_test && !(z <= s.depth_row[x])) continue;
    const float w = Affine ? s.affine_w : 1.0f / geo[1];
    const __m128i white = _mm_set1_epi16(static_cast<short>(255 * 256));
    const __m128i k = constant_tint ? tint : Fraction16(col * w * s.multiply);
    Put<TargetChannels, Blend>(s.row + static_cast<std::size_t>(x) * TargetChannels, _mm_mulhi_epu16(white, k));
    if (s.depth_write) s.depth_row[x] = z;
  }
}

}  // namespace fixed

#endif

}  // namespace eng::raster_detail
