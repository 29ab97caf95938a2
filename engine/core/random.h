#pragma once
// Random sources. `Random` is seedable and deterministic (one seed sets a run); the
// secure source gives 4 bytes a draw and can be replaced for tests.

#include <cstdint>
#include <functional>

namespace eng {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }
  void Seed(std::uint64_t seed);
  std::uint32_t NextU32();
  // [min, max): upper bound excluded; gives min when max <= min.
  int Range(int min, int max);
  // [min, max]: both ends included.
  float Range(float min, float max);
  float Value() { return Range(0.0f, 1.0f); }

 private:
  std::uint64_t state_ = 0;
  std::uint64_t inc_ = 0;
};

class SecureRandom {
 public:
  using Source = std::function<std::uint32_t()>;
  // The operating system's cryptographic generator unless a source is injected.
  std::uint32_t Next4Bytes();
  void SetSource(Source source) { source_ = std::move(source); }

 private:
  Source source_;
};

}  // namespace eng
