/*
 * Checks conversion between float and 8-bit colours, colour arithmetic, and gradients sampled over
 * time. Conversions to 8 bits are compared exactly, while most float results go through a helper
 * with a small tolerance. The gradient test reuses one object and replaces its keys between
 * stages, so the order of its steps matters.
 */
#include "engine/math/color.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/gradient.h"

namespace eng {
namespace {

// Compares each channel on its own with non-fatal checks, so one run reports all the channels that
// are off.
void ExpectColor(Color got, Color want, const char* what = "") {
  EXPECT_NEAR(got.r, want.r, 1e-5f) << what;
  EXPECT_NEAR(got.g, want.g, 1e-5f) << what;
  EXPECT_NEAR(got.b, want.b, 1e-5f) << what;
  EXPECT_NEAR(got.a, want.a, 1e-5f) << what;
}

TEST(Color, ToColor32RoundsAndClamps) {
  struct Case {
    float in;
    int out;
  };
  // Channels are scaled by 255, rounded to nearest and clamped: 0.5 gives 127.5 and so 128, while
  // 0.499 gives 127.2 and so 127. NaN has to be caught as well and becomes 0.
  const Case cases[] = {{0, 0},         {1, 255},       {0.5f, 128},   {0.498f, 127}, {0.499f, 127},
                        {1.0f / 255, 1}, {0.3f, 77},    {1.2f, 255},   {-0.1f, 0},    {std::nanf(""), 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(ToColor32(Color(c.in, 0, 0, c.in)).r, c.out) << c.in;
    EXPECT_EQ(ToColor32(Color(c.in, 0, 0, c.in)).a, c.out) << c.in;
  }
  // Every 8-bit value survives the trip through float channels.
  for (int v = 0; v < 256; ++v) {
    auto b = static_cast<std::uint8_t>(v);
    // Green runs against the other channels, and 255 - v never equals v, so mixing it up with
    // another channel in one direction breaks the round trip.
    Color32 c{b, static_cast<std::uint8_t>(255 - v), b, b};
    ASSERT_EQ(ToColor32(ToColor(c)), c) << v;
  }
  // Pins the scale itself, which a round trip alone does not: 51 / 255 = 0.2.
  ExpectColor(ToColor(Color32{255, 0, 51, 255}), Color(1, 0, 0.2f, 1));
}

TEST(Color, ConstantsLerpAndArithmetic) {
  EXPECT_EQ(Color::kWhite, Color(1, 1, 1, 1));
  EXPECT_EQ(Color::kClear, Color(0, 0, 0, 0));
  EXPECT_EQ(Color::kGrey, Color::kGray);
  EXPECT_EQ(Color(), Color::kClear);
  ExpectColor(Lerp(Color::kBlack, Color::kWhite, 0.25f), Color(0.25f, 0.25f, 0.25f, 1));
  // Lerp clamps its factor, so 3 stops at blue; the unclamped form below goes on to 2 and leaves
  // the channels above 1.
  ExpectColor(Lerp(Color::kRed, Color::kBlue, 3.0f), Color::kBlue);
  ExpectColor(LerpUnclamped(Color(0, 0, 0, 0), Color(1, 1, 1, 1), 2.0f), Color(2, 2, 2, 2));
  ExpectColor(Color(0.5f, 1, 0.2f, 0.5f) * Color(0.5f, 0.5f, 1, 0.5f), Color(0.25f, 0.5f, 0.2f, 0.25f));
  // Scaling by a number includes alpha.
  ExpectColor(Color::kWhite * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
  ExpectColor(Color::kRed.WithAlpha(0.3f), Color(1, 0, 0, 0.3f));
}

TEST(Gradient, LinearAndFixedModes) {
  Gradient g;
  ExpectColor(g.Evaluate(0.3f), Color::kWhite, "default");
  // The keys are given out of time order, and colour and alpha are separate tracks. At 0.25 the
  // colour is three quarters red and the alpha 0.75; times outside 0..1 take the end keys.
  g.SetKeys({{Color::kBlue, 1.0f}, {Color::kRed, 0.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
  struct Case {
    float t;
    Color color;
  };
  const Case linear[] = {{0, Color(1, 0, 0, 1)},      {0.5f, Color(0.5f, 0, 0.5f, 0.5f)},
                         {0.25f, Color(0.75f, 0, 0.25f, 0.75f)}, {1, Color(0, 0, 1, 0)},
                         {-1, Color(1, 0, 0, 1)},     {2, Color(0, 0, 1, 0)}};
  for (const auto& c : linear) ExpectColor(g.Evaluate(c.t), c.color, "linear");

  // Fixed: a key's colour holds up to and including its own time.
  g.SetKeys({{Color::kRed, 0.5f}, {Color::kGreen, 0.8f}, {Color::kBlue, 1.0f}}, {{0.5f, 0.5f}});
  g.SetMode(GradientMode::Fixed);
  // At 0.6 red's time has passed, so the next key, green at 0.8, applies. The single alpha key
  // gives 0.5 at all times.
  const Case fixed[] = {{0, Color(1, 0, 0, 0.5f)},   {0.5f, Color(1, 0, 0, 0.5f)},
                        {0.6f, Color(0, 1, 0, 0.5f)}, {0.8f, Color(0, 1, 0, 0.5f)},
                        {0.9f, Color(0, 0, 1, 0.5f)}, {1, Color(0, 0, 1, 0.5f)}};
  for (const auto& c : fixed) ExpectColor(g.Evaluate(c.t), c.color, "fixed");

  // Clearing both tracks brings back the opaque white of a new gradient.
  g.SetKeys({}, {});
  ExpectColor(g.Evaluate(0.5f), Color::kWhite, "no keys");
}

}  // namespace
}  // namespace eng
