/*
 * Checks the scalar helpers: angles, rounding, wrapping, blending, float bits and damped motion.
 * The cases concentrate on input where a simple formula goes wrong, such as angles on either side
 * of 0, ties in rounding, values too large for an int, empty ranges and NaN. Angle results may lie
 * outside 0..360, so some comparisons are made modulo 360.
 */
#include "engine/math/scalar.h"

#include <gtest/gtest.h>

#include <cmath>

namespace eng {
namespace {

TEST(Scalar, LerpAngleGoesTheShortWay) {
  struct Case {
    float a, b, t, expected;  // expected compared modulo 360
  };
  const Case cases[] = {
      {350, 10, 0.5f, 0},   {10, 350, 0.5f, 0},    {350, 10, 0.25f, 355}, {0, 90, 0.5f, 45},
      {0, 270, 0.5f, 315},  {-30, 30, 0.5f, 0},    {0, 90, 2.0f, 90},     {0, 90, -1.0f, 0},
      {720, 10, 1.0f, 10},  {0, 180, 0.5f, 90},
  };
  for (const auto& c : cases) {
    float got = LerpAngle(c.a, c.b, c.t);
    // Measures the gap modulo 360: a result of 360 against 0 gives 540, wraps to 180, and after
    // the subtraction leaves 0.
    float diff = std::fabs(Repeat(got - c.expected + 180.0f, 360.0f) - 180.0f);
    EXPECT_LT(diff, 1e-3f) << c.a << " -> " << c.b << " at " << c.t << " gave " << got;
  }
  // The start is returned as given, so a stepped angle does not jump.
  EXPECT_EQ(LerpAngle(350, 10, 0), 350);
  // The result is not wrapped: 350 plus the short way of 20 is 370, not 10.
  EXPECT_FLOAT_EQ(LerpAngle(350, 10, 1), 370);
}

TEST(Scalar, DeltaAngleLiesInMinus180To180) {
  struct Case {
    float current, target, expected;
  };
  // Half a turn could go either way and gives +180 in both cases, so -180 itself does not occur. A
  // gap of 190 is taken the other way, as -170.
  const Case cases[] = {{350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {0, -180, 180},
                        {720, 0, 0},   {0, 190, -170}, {-10, 10, 20}};
  for (const auto& c : cases) EXPECT_NEAR(DeltaAngle(c.current, c.target), c.expected, 1e-4f) << c.current << " " << c.target;
  EXPECT_NEAR(MoveTowardsAngle(350, 10, 5), 355, 1e-4f);
  // The step of 30 covers the gap of 20, so the target is returned as given, 10 and not 370.
  EXPECT_EQ(MoveTowardsAngle(350, 10, 30), 10);
}

TEST(Scalar, RoundHalfToEven) {
  struct Case {
    float in, out;
  };
  // Ties go to the even neighbour, so 0.5 and 2.5 round down while 1.5 and 3.5 round up.
  const Case cases[] = {
      {0.5f, 0},   {1.5f, 2},   {2.5f, 2},  {3.5f, 4},   {-0.5f, 0}, {-1.5f, -2}, {-2.5f, -2},
      {2.4f, 2},   {2.6f, 3},   {-2.6f, -3},
      // floor(x + 0.5) gets these wrong: the sum rounds up in float.
      {0.49999997f, 0}, {8388609.0f, 8388609.0f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoundHalfToEven(c.in), c.out) << c.in;
    EXPECT_EQ(RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
  }
  // Values beyond the int range stop at its ends and NaN gives 0; in C++ a plain cast of any of
  // these is undefined.
  EXPECT_EQ(RoundToInt(3e9f), std::numeric_limits<int>::max());
  EXPECT_EQ(RoundToInt(-3e9f), std::numeric_limits<int>::min());
  EXPECT_EQ(RoundToInt(std::nanf("")), 0);
  // Rounds towards minus infinity, where a plain cast would drop the fraction and give 0.
  EXPECT_EQ(FloorToInt(-0.5f), -1);
  EXPECT_EQ(CeilToInt(-0.5f), 0);
}

TEST(Scalar, RepeatAndPingPong) {
  struct Case {
    float t, length, repeat, pingPong;
  };
  // Repeat restarts at each multiple of the length, while PingPong runs back: 1.25 gives 0.25 for
  // one and 2 - 1.25 = 0.75 for the other. For -0.25 the results are 0.75 and 0.25.
  const Case cases[] = {
      {0.25f, 1, 0.25f, 0.25f}, {1.25f, 1, 0.25f, 0.75f}, {2.25f, 1, 0.25f, 0.25f},
      {-0.25f, 1, 0.75f, 0.25f}, {3.0f, 2, 1.0f, 1.0f},   {4.0f, 2, 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(Repeat(c.t, c.length), c.repeat, 1e-6f) << c.t;
    EXPECT_NEAR(PingPong(c.t, c.length), c.pingPong, 1e-6f) << c.t;
  }
}

TEST(Scalar, ClampLerpAndInverseLerp) {
  EXPECT_EQ(Lerp(2, 4, 1.5f), 4);
  EXPECT_EQ(LerpUnclamped(2, 4, 1.5f), 5);
  EXPECT_EQ(InverseLerp(2, 4, 3), 0.5f);
  // A range given backwards works too: (3.5 - 4) / (2 - 4) = 0.25.
  EXPECT_EQ(InverseLerp(4, 2, 3.5f), 0.25f);
  EXPECT_EQ(InverseLerp(2, 2, 3), 0.0f);  // no NaN from an empty range
  EXPECT_EQ(InverseLerp(2, 4, 9), 1.0f);
  EXPECT_EQ(Clamp(5, 0, 3), 3);
  EXPECT_EQ(Clamp01(-1.0f), 0.0f);
  EXPECT_EQ(MoveTowards(0, 1, 0.25f), 0.25f);
  // The step is larger than the distance, so it stops on the target.
  EXPECT_EQ(MoveTowards(0, -1, 5), -1);
  // Zero has its own sign of 0, not 1.
  EXPECT_EQ(Sign(0.0f), 0.0f);
  EXPECT_EQ(Sign(-3.0f), -1.0f);
  EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
  // The tolerance grows with the values, so 0.5 is close enough at a million, while 1e-7 is too
  // far from 0.
  EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_FALSE(Approximately(1.0f, 1.001f));
  EXPECT_FALSE(Approximately(0.0f, 1e-7f));
}

TEST(Scalar, FloatBitsAndLimits) {
  EXPECT_EQ(FloatToIntBits(1.0f), 0x3F800000);
  EXPECT_EQ(FloatToIntBits(-2.0f), static_cast<std::int32_t>(0xC0000000u));
  EXPECT_EQ(IntBitsToFloat(0x3F800000), 1.0f);
  EXPECT_EQ(FloatToIntBits(kLowestFloat), static_cast<std::int32_t>(0xFF7FFFFFu));
  EXPECT_EQ(kLowestFloat, -kMaxFloat);
  // The lowest float is the most negative finite one, so any larger finite value replaces it.
  EXPECT_EQ(std::fmax(kLowestFloat, -1e38f), -1e38f);  // seeds an empty maximum
}

TEST(Scalar, SmoothDampSettlesOnTargetWithoutOvershoot) {
  float value = 0.0f, velocity = 0.0f, last = 0.0f;
  for (int i = 0; i < 300; ++i) {
    // The velocity carries over from step to step, so the same variable has to be passed each
    // time. 300 steps of 0.02 make 6 seconds, 20 times the smoothing time.
    value = SmoothDamp(value, 10.0f, velocity, 0.3f, kMaxFloat, 0.02f);
    // The value may neither fall back nor pass the target at any step.
    ASSERT_GE(value, last);
    ASSERT_LE(value, 10.0f);
    last = value;
  }
  EXPECT_NEAR(value, 10.0f, 1e-3f);
  // The speed limit holds.
  velocity = 0.0f;
  // A top speed of 5 over 0.1 seconds allows a move of at most 0.5, however far away the target
  // is.
  float step = SmoothDamp(0.0f, 100.0f, velocity, 0.1f, 5.0f, 0.1f);
  EXPECT_LE(step, 0.5f + 1e-4f);
}

}  // namespace
}  // namespace eng
