/*
 * Blends colours and converts between float and 8-bit channels.
 */
#include "engine/math/color.h"

#include <cmath>

#include "engine/math/scalar.h"

namespace eng {
Color Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
// t outside 0..1 extrapolates: from 0 to 0.5, t = 2 gives 1.
Color LerpUnclamped(Color a, Color b, float t) { return a + (b - a) * t; }

Color32 ToColor32(Color c) { return Color32{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Color ToColor(Color32 c) {
  return Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
}

}  // namespace eng
