#include "engine/math/noise.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "engine/math/scalar.h"

namespace eng {
namespace {

// A fixed shuffle of 0..255 (Fisher-Yates driven by a constant LCG), so every build and
// platform sees the same noise.
constexpr std::array<std::uint8_t, 256> MakePermutation() {
  std::array<std::uint8_t, 256> p{};
  for (int i = 0; i < 256; ++i) p[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  std::uint32_t state = 0x2545F491u;
  for (int i = 255; i > 0; --i) {
    state = state * 1664525u + 1013904223u;
    auto j = static_cast<std::size_t>((state >> 8) % static_cast<std::uint32_t>(i + 1));
    std::uint8_t t = p[static_cast<std::size_t>(i)];
    p[static_cast<std::size_t>(i)] = p[j];
    p[j] = t;
  }
  return p;
}

constexpr std::array<std::uint8_t, 256> kPermutation = MakePermutation();

int Perm(int i) { return kPermutation[static_cast<std::size_t>(i & 255)]; }

float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// Dot of the corner's gradient (one of eight directions) with the offset (x, y).
float Grad(int hash, float x, float y) {
  switch (hash & 7) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x;
    case 5: return -x;
    case 6: return y;
    default: return -y;
  }
}

}  // namespace

float PerlinNoise(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
  float fx = std::floor(x);
  float fy = std::floor(y);
  // Wrap the lattice in float first: casting a huge float to int would be undefined.
  int xi = static_cast<int>(std::fmod(fx, 256.0f)) & 255;
  int yi = static_cast<int>(std::fmod(fy, 256.0f)) & 255;
  float dx = x - fx;
  float dy = y - fy;
  float u = Fade(dx);
  float v = Fade(dy);
  int a = Perm(xi) + yi;
  int b = Perm(xi + 1) + yi;
  float n00 = Grad(Perm(a), dx, dy);
  float n10 = Grad(Perm(b), dx - 1.0f, dy);
  float n01 = Grad(Perm(a + 1), dx, dy - 1.0f);
  float n11 = Grad(Perm(b + 1), dx - 1.0f, dy - 1.0f);
  float n = LerpUnclamped(LerpUnclamped(n00, n10, u), LerpUnclamped(n01, n11, u), v);
  return Clamp01(0.5f * (n + 1.0f));
}

}  // namespace eng
