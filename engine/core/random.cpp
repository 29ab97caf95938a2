/*
 * Draws numbers from a seeded PCG32 state or from OpenSSL's secure generator; both Range forms
 * build on NextU32, so the order of calls is part of what a seed reproduces.
 */
#include "engine/core/random.h"

#include <openssl/rand.h>

#include <stdexcept>

namespace eng {

// PCG32 (O'Neill): small, fast and the same on every platform.
void Random::Seed(std::uint64_t seed) {
  state_ = 0;
  // The increment has to be odd for PCG's full period: seed 5 gives 11.
  inc_ = (seed << 1u) | 1u;
  NextU32();
  state_ += seed;
  NextU32();
}

std::uint32_t Random::NextU32() {
  std::uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<std::uint32_t>(old >> 59u);
  // With rot 0 the mask makes the left shift 0; a shift by 32 would be undefined.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened before subtracting, as INT_MAX - INT_MIN overflows an int.
  auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Rejection keeps the draw unbiased.
  std::uint64_t limit = (std::uint64_t(1) << 32) - ((std::uint64_t(1) << 32) % span);
  // For a span of 10 the limit is 4294967290, so the top six values are redrawn.
  std::uint64_t r;
  do r = NextU32();
  while (r >= limit);
  return static_cast<int>(min + static_cast<std::int64_t>(r % span));
}

float Random::Range(float min, float max) {
  // 24 random bits over [0, 1] inclusive.
  float t = static_cast<float>(NextU32() >> 8) / static_cast<float>((1u << 24) - 1);
  return min + (max - min) * t;
}

std::uint32_t SecureRandom::Next4Bytes() {
  if (source_) return source_();
  std::uint32_t value = 0;
  if (RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof value) != 1)
    throw std::runtime_error("the system's secure random source failed");
  return value;
}

}  // namespace eng
