#pragma once
// Colours: `Color` holds float channels (usually 0..1), `Color32` 8-bit channels.

#include <cstdint>

#include "engine/math/types.h"

namespace eng {

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  explicit constexpr Color(Vec4 v) : r(v.x), g(v.y), b(v.z), a(v.w) {}

  constexpr Vec4 ToVec4() const { return Vec4(r, g, b, a); }
  // The same colour with another alpha.
  constexpr Color WithAlpha(float alpha) const { return Color(r, g, b, alpha); }

  bool operator==(const Color&) const = default;

  static const Color kWhite, kBlack, kClear, kRed, kGreen, kBlue, kYellow, kCyan, kMagenta, kGray,
      kGrey;
};

inline constexpr Color Color::kWhite{1, 1, 1, 1};
inline constexpr Color Color::kBlack{0, 0, 0, 1};
inline constexpr Color Color::kClear{0, 0, 0, 0};
inline constexpr Color Color::kRed{1, 0, 0, 1};
inline constexpr Color Color::kGreen{0, 1, 0, 1};
inline constexpr Color Color::kBlue{0, 0, 1, 1};
inline constexpr Color Color::kYellow{1, 1, 0, 1};
inline constexpr Color Color::kCyan{0, 1, 1, 1};
inline constexpr Color Color::kMagenta{1, 0, 1, 1};
inline constexpr Color Color::kGray{0.5f, 0.5f, 0.5f, 1};
inline constexpr Color Color::kGrey = Color::kGray;

// Channel-wise arithmetic, alpha included.
constexpr Color operator+(Color x, Color y) { return Color(x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a); }
constexpr Color operator-(Color x, Color y) { return Color(x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a); }
constexpr Color operator*(Color x, Color y) { return Color(x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a); }
constexpr Color operator*(Color x, float s) { return Color(x.r * s, x.g * s, x.b * s, x.a * s); }
constexpr Color operator*(float s, Color x) { return x * s; }
constexpr Color operator/(Color x, float s) { return Color(x.r / s, x.g / s, x.b / s, x.a / s); }

// t clamped to 0..1.
Color Lerp(Color a, Color b, float t);
Color LerpUnclamped(Color a, Color b, float t);

struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;

  constexpr Color32() = default;
  constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
      : r(r_), g(g_), b(b_), a(a_) {}

  bool operator==(const Color32&) const = default;
};

// round(c * 255), halves up, after clamping c to 0..1; NaN gives 0.
inline std::uint8_t ToByte(float c) {
  // Branch-free (the ternaries become min/max instructions): the 2D draws run this per
  // channel on values that jump between 0, 1 and fractions.
  float x = c * 255.0f;
  x = x > 0.0f ? x : 0.0f;
  x = x < 255.0f ? x : 255.0f;
  return static_cast<std::uint8_t>(x + 0.5f);
}

// Each channel through ToByte.
Color32 ToColor32(Color c);
// Each channel becomes c / 255.
Color ToColor(Color32 c);

}  // namespace eng
