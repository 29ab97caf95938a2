#pragma once
// Colour arithmetic for the 2D shaders (straight, not premultiplied, alpha). It runs per pixel,
// so it avoids branches on values that jump between 0, 1 and fractions.

#include <bit>

#include "engine/math/color.h"

namespace eng {
namespace blend_detail {
// The four channels in one vector register (GCC and Clang vector extension).
using Lanes = float __attribute__((vector_size(16)));
static_assert(sizeof(Lanes) == sizeof(Color));
inline Lanes ToLanes(const Color& c) { return std::bit_cast<Lanes>(c); }
inline Color FromLanes(Lanes v) { return std::bit_cast<Color>(v); }
}  // namespace blend_detail

// Branch-free clamp to 0..1 that also sends NaN to 0 (per-pixel use).
inline float FastClamp01(float x) {
  x = x > 0.0f ? x : 0.0f;  // also sends NaN to 0
  return x < 1.0f ? x : 1.0f;
}

inline Color Multiply(const Color& x, const Color& y) {
  using namespace blend_detail;
  return FromLanes(ToLanes(x) * ToLanes(y));
}

// Porter-Duff source-over: coverage accumulates in alpha, so a mask painted with soft stamps
// grows towards opaque; over an opaque destination it is the familiar lerp by source alpha.
inline Color Over(const Color& src, const Color& dst) {
  // A clear source leaves the destination exactly as it was (and brushes are mostly clear
  // around their edges); this one branch is worth its cost.
  if (!(src.a > 0.0f)) return dst;
  const float sa = FastClamp01(src.a);
  const float da = FastClamp01(dst.a) * (1.0f - sa);
  const float a = sa + da;
  // Where a is 0 both weights are 0, so the guard only keeps 1 / a finite.
  const float inv = 1.0f / (a > 1e-30f ? a : 1e-30f);
  using namespace blend_detail;
  Lanes mixed = (ToLanes(src) * sa + ToLanes(dst) * da) * inv;
  mixed[3] = a;
  return FromLanes(mixed);
}

}  // namespace eng
