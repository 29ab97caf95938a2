#pragma once
// Colours: `Color` holds floats (nominally 0..1), `Color32` holds 8-bit channels.

#include <cstdint>

namespace eng {

struct Color {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  friend constexpr bool operator==(const Color&, const Color&) = default;
};

struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;

  constexpr Color32() = default;
  constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
      : r(r_), g(g_), b(b_), a(a_) {}

  friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

// round(c * 255), halves up, after clamping c to 0..1; NaN gives 0.
inline std::uint8_t ToByte(float c) {
  // Branch-free (the ternaries become min/max instructions): the 2D draws run this per channel
  // on values that jump between 0, 1 and fractions.
  float x = c * 255.0f;
  x = x > 0.0f ? x : 0.0f;
  x = x < 255.0f ? x : 255.0f;
  return static_cast<std::uint8_t>(x + 0.5f);
}

inline Color32 ToColor32(const Color& c) {
  return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

inline Color ToColor(const Color32& c) {
  return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

}  // namespace eng
