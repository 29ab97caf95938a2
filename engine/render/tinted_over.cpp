#include "engine/render/tinted_over.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/render/blend.h"
#include "engine/render/draw_cover.h"
#include "engine/render/pixel_access.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {
namespace {

using namespace pixel_access;
using draw_cover::Cover;
using draw_cover::RowCoord;

// What the program does for each pixel: the source sampled (Bilinear), x the tint (white in an
// image draw, and x * 1 is x), x the colour, Over the destination (LoadPixel), rounded back
// (StorePixel). Over leaves the destination as it is where the product is clear, and a byte
// read and written back is the same byte, so those pixels are not written at all.
// SourceChannels 0: no source image, which samples as opaque white.
template <int SourceChannels, int TargetChannels>
void TintedOverRows(Image& target, const PixelRect& rect, const Image* source, const Cover& cover,
                    const Color& color) {
  const std::size_t count = cover.columns.size();
  for (int j = cover.y0; j < cover.y1; ++j) {
    std::uint8_t* out = target.Row(target.Height() - 1 - j) + static_cast<std::size_t>(cover.x0) * TargetChannels;
    if constexpr (SourceChannels == 0) {
      if (!(color.a > 0.0f)) return;
      for (std::size_t k = 0; k < count; ++k, out += TargetChannels) {
        StorePixel<TargetChannels>(out, Over(color, LoadPixel<TargetChannels>(out)));
      }
    } else {
      const Tap row = MakeTap(RowCoord(rect, j), source->Height());
      const std::uint8_t* low_row = source->Row(row.first);
      const std::uint8_t* high_row = source->Row(row.second);
      for (std::size_t k = 0; k < count; ++k, out += TargetChannels) {
        const Color shade = Multiply(Bilinear<SourceChannels>(low_row, high_row, cover.columns[k], row.weight), color);
        if (!(shade.a > 0.0f)) continue;
        StorePixel<TargetChannels>(out, Over(shade, LoadPixel<TargetChannels>(out)));
      }
    }
  }
}

#if defined(__SSE2__)

// An RGBA8 source over an RGBA8 target four pixels at a time, one channel a register (lane i
// holds pixel i of the four). Each lane goes through the same operations as TintedOverRows for
// its pixel, in the same order, so each byte is the same. Bilinear's mix along the row depends
// only on the source row and the column, so it is made once for each source row the draw
// reads (two are kept: the rows above and below the current target row).
class FourAtATime {
 public:
  // `uniform`: every texel of the source is the same.
  FourAtATime(const Image& source, const Cover& cover, const Color& color, bool uniform)
      : source_(source),
        cover_(cover),
        count_(cover.columns.size()),
        padded_((count_ + 3) / 4 * 4),
        tint_{_mm_set1_ps(color.r), _mm_set1_ps(color.g), _mm_set1_ps(color.b), _mm_set1_ps(color.a)} {
    uniform_ = uniform && SolidMixes();
    if (!uniform_) Prepare();
  }

  // Target row `out` (its covered part) from source rows row.first and row.second.
  void Row(std::uint8_t* out, const Tap& row) {
    const __m128 keep_y = _mm_set1_ps(1.0f - row.weight);
    const __m128 take_y = _mm_set1_ps(row.weight);
    if (uniform_ && FillSolid(out, keep_y, take_y)) return;
    if (!first_at_) Prepare();
    const float* low = MixesOf(row.first, row.second);
    const float* high = MixesOf(row.second, row.first);
    std::size_t k = 0;
    for (; k + 4 <= count_; k += 4, out += 16) Four(out, 4, low + k, high + k, keep_y, take_y);
    if (k < count_) Four(out, count_ - k, low + k, high + k, keep_y, take_y);
  }

 private:
  struct Planes {
    __m128 r, g, b, a;
  };

  // Channel c of four shades: the mixes along x of the rows below and above (planes `stride`
  // apart) mixed along y, as c / 255, times the colour.
  [[gnu::always_inline]] __m128 Shade(std::size_t c, const float* low, const float* high, std::size_t stride,
                                      __m128 keep_y, __m128 take_y) const {
    const __m128 mixed = _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(low + c * stride), keep_y),
                                    _mm_mul_ps(_mm_loadu_ps(high + c * stride), take_y));
    return _mm_mul_ps(_mm_mul_ps(mixed, _mm_set1_ps(1.0f / 255.0f)), tint_[c]);
  }

  // Opaque shades (alpha clamped to exactly 1): Over weighs the destination by exactly 0 and
  // divides by exactly 1, so the bytes are the shade's with an alpha of 255.
  static __m128i OpaqueBytes(__m128 r, __m128 g, __m128 b) {
    return _mm_or_si128(_mm_or_si128(ToBytes(r), _mm_slli_epi32(ToBytes(g), 8)),
                        _mm_or_si128(_mm_slli_epi32(ToBytes(b), 16), _mm_set1_epi32(static_cast<int>(0xFF000000u))));
  }

  // Pixels out[0 .. n) (n at most 4) from the mixes along x of the rows below and above.
  [[gnu::always_inline]] void Four(std::uint8_t* out, std::size_t n, const float* low, const float* high,
                                   __m128 keep_y, __m128 take_y) const {
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 per_byte = _mm_set1_ps(1.0f / 255.0f);
    const auto channel = [&](std::size_t c) { return Shade(c, low, high, padded_, keep_y, take_y); };
    const __m128 src_a = channel(3);
    const __m128 drawn = _mm_cmpgt_ps(src_a, zero);
    const int lanes = (1 << n) - 1;
    if ((_mm_movemask_ps(drawn) & lanes) == 0) return;  // all clear: left as they are
    const __m128 sa = _mm_min_ps(_mm_max_ps(src_a, zero), one);
    if ((_mm_movemask_ps(_mm_cmpeq_ps(sa, one)) & lanes) == lanes) {
      // All opaque (a solid brush, a solid colour): the destination need not be read.
      Store(out, n, OpaqueBytes(channel(0), channel(1), channel(2)));
      return;
    }
    __m128i before;
    if (n == 4) {
      before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
    } else {
      alignas(16) std::uint8_t partial[16] = {};
      std::memcpy(partial, out, n * 4);
      before = _mm_load_si128(reinterpret_cast<const __m128i*>(partial));
    }
    const Planes dst = Split(before);
    // Over, lane by lane.
    const __m128 da = _mm_mul_ps(_mm_min_ps(_mm_max_ps(_mm_mul_ps(dst.a, per_byte), zero), one), _mm_sub_ps(one, sa));
    const __m128 a = _mm_add_ps(sa, da);
    const __m128 inv = _mm_div_ps(one, _mm_max_ps(a, _mm_set1_ps(1e-30f)));
    const auto blend = [&](__m128 s, __m128 d) {
      return _mm_mul_ps(_mm_add_ps(_mm_mul_ps(s, sa), _mm_mul_ps(_mm_mul_ps(d, per_byte), da)), inv);
    };
    const __m128i bytes = _mm_or_si128(_mm_or_si128(ToBytes(blend(channel(0), dst.r)),
                                                    _mm_slli_epi32(ToBytes(blend(channel(1), dst.g)), 8)),
                                       _mm_or_si128(_mm_slli_epi32(ToBytes(blend(channel(2), dst.b)), 16),
                                                    _mm_slli_epi32(ToBytes(a), 24)));
    const __m128i keep = _mm_castps_si128(drawn);
    Store(out, n, _mm_or_si128(_mm_and_si128(keep, bytes), _mm_andnot_si128(keep, before)));
  }

  // Where each column reads the source and with what weights, for MixesOf. A uniform brush
  // whose rows fill solid never needs them, so they are made at the first row that does.
  void Prepare() {
    if (offsets_.empty()) {
      offsets_.resize(2 * padded_);
      floats_.resize(10 * padded_);
      straight_.resize(padded_ / 4);
    }
    first_at_ = offsets_.data();
    second_at_ = first_at_ + padded_;
    keep_x_ = floats_.data();
    take_x_ = keep_x_ + padded_;
    mixes_[0] = take_x_ + padded_;
    mixes_[1] = mixes_[0] + 4 * padded_;
    for (std::size_t k = 0; k < padded_; ++k) {
      const Tap& tap = cover_.columns[std::min(k, count_ - 1)];  // the padding repeats the last column
      first_at_[k] = static_cast<std::uint32_t>(tap.first) * 4;
      second_at_[k] = static_cast<std::uint32_t>(tap.second) * 4;
      keep_x_[k] = 1.0f - tap.weight;
      take_x_[k] = tap.weight;
    }
    // Four columns on consecutive texels (a stamp at its own size) read both taps in one load each.
    for (std::size_t g = 0; g < straight_.size(); ++g) {
      bool straight = true;
      for (std::size_t i = 0; i < 4; ++i) {
        straight = straight && first_at_[4 * g + i] == first_at_[4 * g] + 4 * i &&
                   second_at_[4 * g + i] == first_at_[4 * g + i] + 4;
      }
      straight_[g] = straight;
    }
  }

  // A source of one texel value mixes along x (MixesOf's arithmetic: texel x (1 - weight) +
  // texel x weight) to one value per column, the same in every source row; for every byte and
  // every weight a tap makes that value is the texel itself, but nothing here relies on it.
  // When every column mixes to the same values, each pixel of a target row shades alike, and
  // Four would write one pixel across the row wherever that shade is opaque. Keeps those
  // values (four times a channel); false when the columns differ.
  bool SolidMixes() {
    const std::uint8_t* texel = source_.Row(0);
    const __m128 value = _mm_cvtepi32_ps(_mm_set_epi32(texel[3], texel[2], texel[1], texel[0]));  // lane c: channel c
    __m128 first = _mm_setzero_ps();
    for (std::size_t k = 0; k < count_; ++k) {
      const float weight = cover_.columns[k].weight;
      const __m128 mixed =
          _mm_add_ps(_mm_mul_ps(value, _mm_set1_ps(1.0f - weight)), _mm_mul_ps(value, _mm_set1_ps(weight)));
      if (k == 0) first = mixed;
      if (_mm_movemask_ps(_mm_cmpeq_ps(mixed, first)) != 0xF) return false;
    }
    alignas(16) float channels[4];
    _mm_store_ps(channels, first);
    for (std::size_t c = 0; c < 4; ++c) std::fill_n(solid_ + 4 * c, 4, channels[c]);
    return true;
  }

  // The covered part of target row `out` filled with the row's one shade when it is opaque;
  // false, writing nothing, otherwise.
  bool FillSolid(std::uint8_t* out, __m128 keep_y, __m128 take_y) const {
    const auto channel = [&](std::size_t c) { return Shade(c, solid_, solid_, 4, keep_y, take_y); };
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 sa = _mm_min_ps(_mm_max_ps(channel(3), _mm_setzero_ps()), one);
    if (!(_mm_cvtss_f32(sa) == 1.0f)) return false;
    const __m128i pixels = OpaqueBytes(channel(0), channel(1), channel(2));
    std::size_t k = 0;
    for (; k + 4 <= count_; k += 4, out += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(out), pixels);
    if (k < count_) Store(out, count_ - k, pixels);
    return true;
  }

  // The first n (at most 4) of four pixels to out.
  static void Store(std::uint8_t* out, std::size_t n, __m128i pixels) {
    if (n == 4) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), pixels);
    } else {
      alignas(16) std::uint8_t partial[16];
      _mm_store_si128(reinterpret_cast<__m128i*>(partial), pixels);
      std::memcpy(out, partial, n * 4);
    }
  }

  // Four RGBA8 pixels as the values of their bytes (LoadBytes).
  static Planes Split(__m128i pixels) {
    const __m128i low_byte = _mm_set1_epi32(0xFF);
    return {_mm_cvtepi32_ps(_mm_and_si128(pixels, low_byte)),
            _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(pixels, 8), low_byte)),
            _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(pixels, 16), low_byte)),
            _mm_cvtepi32_ps(_mm_srli_epi32(pixels, 24))};
  }

  // The texels at byte offsets at[0..3] of a row.
  static __m128i Gather(const std::uint8_t* row, const std::uint32_t* at) {
    std::int32_t t[4];
    for (int i = 0; i < 4; ++i) std::memcpy(&t[i], row + at[i], 4);
    return _mm_set_epi32(t[3], t[2], t[1], t[0]);
  }

  // StorePixel's rounding, one channel of four pixels.
  static __m128i ToBytes(__m128 c) {
    __m128 x = _mm_mul_ps(c, _mm_set1_ps(255.0f));
    x = _mm_min_ps(_mm_max_ps(x, _mm_setzero_ps()), _mm_set1_ps(255.0f));
    return _mm_cvttps_epi32(_mm_add_ps(x, _mm_set1_ps(0.5f)));
  }

  // Source row `row` mixed along x for every covered column, four planes of padded_ values;
  // made unless kept, in the slot that does not hold `other` (the row also needed now).
  const float* MixesOf(int row, int other) {
    for (int s = 0; s < 2; ++s) {
      if (rows_[s] == row) return mixes_[s];
    }
    const int s = rows_[0] == other ? 1 : 0;
    rows_[s] = row;
    float* out = mixes_[s];
    const std::uint8_t* texels = source_.Row(row);
    for (std::size_t k = 0; k < padded_; k += 4) {
      __m128i first, second;
      if (straight_[k / 4]) {
        first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + first_at_[k]));
        second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + first_at_[k] + 4));
      } else {
        first = Gather(texels, first_at_ + k);
        second = Gather(texels, second_at_ + k);
      }
      const Planes a = Split(first), b = Split(second);
      const __m128 keep = _mm_loadu_ps(keep_x_ + k), take = _mm_loadu_ps(take_x_ + k);
      const auto mix = [&](__m128 x, __m128 y) { return _mm_add_ps(_mm_mul_ps(x, keep), _mm_mul_ps(y, take)); };
      _mm_storeu_ps(out + k, mix(a.r, b.r));
      _mm_storeu_ps(out + padded_ + k, mix(a.g, b.g));
      _mm_storeu_ps(out + 2 * padded_ + k, mix(a.b, b.b));
      _mm_storeu_ps(out + 3 * padded_ + k, mix(a.a, b.a));
    }
    return out;
  }

  const Image& source_;
  const Cover& cover_;
  std::size_t count_;
  std::size_t padded_;  // count_ rounded up to whole fours
  std::vector<std::uint32_t> offsets_;
  std::vector<float> floats_;
  std::vector<std::uint8_t> straight_;  // per four columns: 1 when on consecutive texels
  __m128 tint_[4];  // the colour, one channel a register
  std::uint32_t* first_at_ = nullptr;  // byte offsets of each column's taps in a row
  std::uint32_t* second_at_ = nullptr;
  float* keep_x_ = nullptr;  // 1 - weight, weight
  float* take_x_ = nullptr;
  float* mixes_[2] = {nullptr, nullptr};
  int rows_[2] = {-1, -1};  // the source rows held in mixes_
  // One mix a channel over every column: opaque rows are filled solid, and the column arrays
  // wait for a row that is not.
  bool uniform_ = false;
  alignas(16) float solid_[16] = {};  // that mix, four times a channel
};

// Whether every texel of an RGBA8 image is the same: each equals the one before it, which
// is the bytes from the second texel on equalling the bytes up to the last.
bool OneTexelValue(const Image& image) {
  const std::span<const std::uint8_t> bytes = image.Bytes();
  return bytes.size() <= 4 || std::memcmp(bytes.data() + 4, bytes.data(), bytes.size() - 4) == 0;
}

void TintedOverRgba(Image& target, const PixelRect& rect, const Image& source, const Cover& cover,
                    const Color& color) {
  // The source is looked over only when it is no larger than what the draw covers.
  const std::size_t covered = cover.columns.size() * static_cast<std::size_t>(cover.y1 - cover.y0);
  const bool uniform =
      static_cast<std::size_t>(source.Width()) * static_cast<std::size_t>(source.Height()) <= covered &&
      OneTexelValue(source);
  FourAtATime four(source, cover, color, uniform);
  for (int j = cover.y0; j < cover.y1; ++j) {
    four.Row(target.Row(target.Height() - 1 - j) + static_cast<std::size_t>(cover.x0) * 4,
             MakeTap(RowCoord(rect, j), source.Height()));
  }
}

#endif

}  // namespace

bool DrawTintedOver(Image& target, const PixelRect& rect, const Image* source, const Shader2D& shader,
                    const ShaderProperties& properties, int pass) {
  const std::optional<std::string>& tint = shader.TintedSource();
  if (pass != 0 || !tint || !IsTransparentQueue(shader.RenderQueue())) return false;
  if (source != nullptr && source->Empty()) return false;
  const Color color =
      tint->empty() ? Color(1.0f, 1.0f, 1.0f, 1.0f) : PropertyReader(shader.Properties(), properties).ColorOf(*tint);
  Cover cover;
  if (!draw_cover::CoverOf(target, rect, source, cover)) return true;
  const bool rgba = target.Channels() == 4;
  if (source == nullptr) {
    rgba ? TintedOverRows<0, 4>(target, rect, source, cover, color)
         : TintedOverRows<0, 3>(target, rect, source, cover, color);
  } else if (source->Channels() == 4) {
#if defined(__SSE2__)
    rgba ? TintedOverRgba(target, rect, *source, cover, color)
         : TintedOverRows<4, 3>(target, rect, source, cover, color);
#else
    rgba ? TintedOverRows<4, 4>(target, rect, source, cover, color)
         : TintedOverRows<4, 3>(target, rect, source, cover, color);
#endif
  } else {
    rgba ? TintedOverRows<3, 4>(target, rect, source, cover, color)
         : TintedOverRows<3, 3>(target, rect, source, cover, color);
  }
  return true;
}

}  // namespace eng
