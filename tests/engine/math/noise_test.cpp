/*
 * Checks that the noise stays within 0..1, changes smoothly, is not flat and gives the same value
 * for the same input.
 */
#include "engine/math/noise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

TEST(Noise, SmoothVariedAndWithinZeroToOne) {
  // The range starts inside out, so the first sample sets both ends.
  float lo = 1, hi = 0, biggestStep = 0;
  float previous = PerlinNoise(0, 0);
  for (int i = 1; i <= 4000; ++i) {
    float x = i * 0.005f;  // along y = 0, as a time-driven wobble samples it
    float n = PerlinNoise(x, 0.0f);
    lo = std::min(lo, n);
    hi = std::max(hi, n);
    biggestStep = std::max(biggestStep, std::fabs(n - previous));
    previous = n;
  }
  EXPECT_GE(lo, 0.0f);
  EXPECT_LE(hi, 1.0f);
  EXPECT_GT(hi - lo, 0.3f);        // not flat
  EXPECT_LT(biggestStep, 0.02f);   // no jumps
  for (float x = -40.0f; x < 40.0f; x += 1.37f) {
    for (float y = -40.0f; y < 40.0f; y += 2.11f) {
      float n = PerlinNoise(x, y);
      ASSERT_TRUE(n >= 0.0f && n <= 1.0f) << x << " " << y;
      ASSERT_EQ(n, PerlinNoise(x, y));
    }
  }
  // Whole-number coordinates give the middle value.
  EXPECT_EQ(PerlinNoise(3, 7), 0.5f);
  EXPECT_NE(PerlinNoise(0.3f, 0.7f), PerlinNoise(0.7f, 0.3f));
  // Huge and NaN input falls back to 0.5 as well, so no NaN spreads to the caller.
  EXPECT_EQ(PerlinNoise(1e30f, std::nanf("")), 0.5f);
}

}  // namespace
}  // namespace eng
