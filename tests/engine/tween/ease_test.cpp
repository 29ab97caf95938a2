/*
 * Checks the easing functions against an independent second source. A table pairs each listed
 * curve with a double-precision closed form, and the first test runs every row at several progress
 * values, then demands exact 0 and 1 at the ends. The later tests cover what the table cannot:
 * progress outside the range, the shape parameters of the back and elastic curves, name lookup,
 * and easing by a keyed curve. They need no engine runtime, since the calls under test take plain
 * values and return a result.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/math/curve.h"

namespace eng {
namespace {

// The standard closed forms, written out per curve in double precision.
constexpr double kPiD = 3.14159265358979323846;
// c1 is the overshoot of the back curves and c3 its cubic factor, so that c3 - c1 = 1 makes InBack
// end on 1. c4 gives the sine a period of 0.3 in x: 10 * x * c4 reaches one full turn at x = 0.3.
constexpr double c1 = 1.70158, c2 = c1 * 1.525, c3 = c1 + 1.0;
constexpr double c4 = 2.0 * kPiD / 3.0, c5 = 2.0 * kPiD / 4.5;

// Four parabolas of equal curvature, each meeting the next at height 1. Since n1 = d1 * d1, the
// first reaches 1 at x = 1 / d1. The second has its lowest point, 0.75, at 1.5 / d1 and climbs
// back by 0.5 * 0.5 = 0.25 at 2 / d1. The in and in-out bounces in the table are mirrored or
// halved from this one.
double BounceOut(double x) {
  const double n1 = 7.5625, d1 = 2.75;
  if (x < 1 / d1) return n1 * x * x;
  if (x < 2 / d1) return n1 * (x - 1.5 / d1) * (x - 1.5 / d1) + 0.75;
  if (x < 2.5 / d1) return n1 * (x - 2.25 / d1) * (x - 2.25 / d1) + 0.9375;
  return n1 * (x - 2.625 / d1) * (x - 2.625 / d1) + 0.984375;
}

// One row of the table: the curve under test and the formula it must agree with.
struct Reference {
  Ease ease;
  std::function<double(double)> f;
};

// Each row carries its own enum value, so the order of rows is free. A new curve needs a row here,
// or the size check in the first test fails.
const Reference kReferences[] = {
    {Ease::Linear, [](double x) { return x; }},
    {Ease::InSine, [](double x) { return 1 - std::cos(x * kPiD / 2); }},
    {Ease::OutSine, [](double x) { return std::sin(x * kPiD / 2); }},
    {Ease::InOutSine, [](double x) { return -(std::cos(kPiD * x) - 1) / 2; }},
    {Ease::InQuad, [](double x) { return x * x; }},
    {Ease::OutQuad, [](double x) { return 1 - (1 - x) * (1 - x); }},
    {Ease::InOutQuad, [](double x) { return x < 0.5 ? 2 * x * x : 1 - std::pow(-2 * x + 2, 2) / 2; }},
    {Ease::InCubic, [](double x) { return x * x * x; }},
    {Ease::OutCubic, [](double x) { return 1 - std::pow(1 - x, 3); }},
    {Ease::InOutCubic, [](double x) { return x < 0.5 ? 4 * x * x * x : 1 - std::pow(-2 * x + 2, 3) / 2; }},
    {Ease::InQuart, [](double x) { return std::pow(x, 4); }},
    {Ease::OutQuart, [](double x) { return 1 - std::pow(1 - x, 4); }},
    {Ease::InOutQuart, [](double x) { return x < 0.5 ? 8 * std::pow(x, 4) : 1 - std::pow(-2 * x + 2, 4) / 2; }},
    {Ease::InQuint, [](double x) { return std::pow(x, 5); }},
    {Ease::OutQuint, [](double x) { return 1 - std::pow(1 - x, 5); }},
    {Ease::InOutQuint, [](double x) { return x < 0.5 ? 16 * std::pow(x, 5) : 1 - std::pow(-2 * x + 2, 5) / 2; }},
    {Ease::InExpo, [](double x) { return x == 0 ? 0 : std::pow(2, 10 * x - 10); }},
    {Ease::OutExpo, [](double x) { return x == 1 ? 1 : 1 - std::pow(2, -10 * x); }},
    {Ease::InOutExpo,
     [](double x) {
       // The raw formula gives 2^-10 / 2, about 0.0005, at x = 0, which is far outside the test's
       // tolerance, so both ends are set by hand.
       if (x == 0 || x == 1) return x;
       return x < 0.5 ? std::pow(2, 20 * x - 10) / 2 : (2 - std::pow(2, -20 * x + 10)) / 2;
     }},
    {Ease::InCirc, [](double x) { return 1 - std::sqrt(1 - x * x); }},
    {Ease::OutCirc, [](double x) { return std::sqrt(1 - (x - 1) * (x - 1)); }},
    {Ease::InOutCirc,
     [](double x) {
       // Both halves give 0.5 at the middle, where the square root is 0 in the first form and 1 in
       // the second.
       return x < 0.5 ? (1 - std::sqrt(1 - 4 * x * x)) / 2 : (std::sqrt(1 - std::pow(-2 * x + 2, 2)) + 1) / 2;
     }},
    {Ease::InBack, [](double x) { return c3 * x * x * x - c1 * x * x; }},
    {Ease::OutBack, [](double x) { return 1 + c3 * std::pow(x - 1, 3) + c1 * std::pow(x - 1, 2); }},
    {Ease::InOutBack,
     [](double x) {
       // The first half is InBack on 2x, scaled to half height, but with the larger overshoot c2.
       // At x = 0.5 the second branch gives (-1 + 2) / 2 = 0.5, so the halves join.
       return x < 0.5 ? (std::pow(2 * x, 2) * ((c2 + 1) * 2 * x - c2)) / 2
                      : (std::pow(2 * x - 2, 2) * ((c2 + 1) * (x * 2 - 2) + c2) + 2) / 2;
     }},
    {Ease::InElastic,
     [](double x) {
       // Only the start really needs the guard: there the formula leaves about -0.0005 instead of
       // 0.
       if (x == 0 || x == 1) return x;
       return -std::pow(2, 10 * x - 10) * std::sin((x * 10 - 10.75) * c4);
     }},
    {Ease::OutElastic,
     [](double x) {
       // Here it is the far end that misses, by 2^-10 * 0.5 or about 0.0005 above 1.
       if (x == 0 || x == 1) return x;
       return std::pow(2, -10 * x) * std::sin((x * 10 - 0.75) * c4) + 1;
     }},
    {Ease::InOutElastic,
     [](double x) {
       if (x == 0 || x == 1) return x;
       return x < 0.5 ? -(std::pow(2, 20 * x - 10) * std::sin((20 * x - 11.125) * c5)) / 2
                      : (std::pow(2, -20 * x + 10) * std::sin((20 * x - 11.125) * c5)) / 2 + 1;
     }},
    {Ease::InBounce, [](double x) { return 1 - BounceOut(1 - x); }},
    {Ease::OutBounce, [](double x) { return BounceOut(x); }},
    {Ease::InOutBounce,
     [](double x) { return x < 0.5 ? (1 - BounceOut(1 - 2 * x)) / 2 : (1 + BounceOut(2 * x - 1)) / 2; }},
};

TEST(Ease, EveryCurveMatchesItsClosedForm) {
  ASSERT_EQ(std::size(kReferences), static_cast<std::size_t>(kEaseCount));
  // The quarters are exact in binary, and 0.5 sits on the branch edge of the in-out curves; 0.1
  // and 0.9 are inexact and fall near the steep or flat ends.
  const float ts[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.1f, 0.9f};
  for (const auto& ref : kReferences) {
    for (float t : ts) {
      // The float t is widened for the reference, so both sides see the same input and the
      // tolerance only has to absorb float rounding in the result.
      EXPECT_NEAR(EvaluateEase(ref.ease, t), ref.f(t), 2e-6) << EaseName(ref.ease) << " at " << t;
    }
    // The ends are exact, not merely close: tweens land on their end values.
    EXPECT_EQ(EvaluateEase(ref.ease, 0.0f), 0.0f) << EaseName(ref.ease);
    EXPECT_EQ(EvaluateEase(ref.ease, 1.0f), 1.0f) << EaseName(ref.ease);
  }
}

TEST(Ease, ProgressOutsideZeroToOneIsClamped) {
  // Back curves show a missing clamp clearly: unclamped, OutBack at -0.5 would be about -4.29 and
  // InBack at 1.5 about 5.29.
  EXPECT_EQ(EvaluateEase(Ease::OutBack, -0.5f), 0.0f);
  EXPECT_EQ(EvaluateEase(Ease::InBack, 1.5f), 1.0f);
  // NaN fails every ordered comparison, so it can slip through a plain range check; the rule
  // pinned here is that it counts as the start.
  EXPECT_EQ(EvaluateEase(Ease::InQuad, std::nanf("")), 0.0f);
}

TEST(Ease, OvershootAndPeriodReshapeBackAndElastic) {
  // Back with no overshoot is the plain cubic; a larger one dips further below 0.
  EXPECT_NEAR(EvaluateEase(Ease::InBack, 0.5f, 0.0f, kDefaultPeriod), 0.125f, 1e-6f);
  // By the closed form at 0.3, an overshoot of 3 gives 4 * 0.027 - 3 * 0.09 = -0.162, against
  // about -0.080 for the standard one.
  EXPECT_LT(EvaluateEase(Ease::InBack, 0.3f, 3.0f, kDefaultPeriod), EvaluateEase(Ease::InBack, 0.3f));
  // The default overload uses the standard shape parameters.
  EXPECT_EQ(EvaluateEase(Ease::OutBack, 0.3f), EvaluateEase(Ease::OutBack, 0.3f, kDefaultOvershoot, kDefaultPeriod));
  // A period of 0.3 is the standard one; another period moves the wiggles.
  EXPECT_NEAR(EvaluateEase(Ease::OutElastic, 0.2f, kDefaultOvershoot, 0.3f), EvaluateEase(Ease::OutElastic, 0.2f), 1e-6f);
  EXPECT_GT(std::fabs(EvaluateEase(Ease::OutElastic, 0.2f, kDefaultOvershoot, 0.5f) - EvaluateEase(Ease::OutElastic, 0.2f)), 0.05f);
}

TEST(Ease, NamesReadBackAndAcceptTheEasePrefixInAnyCase) {
  // Relies on the enum values running from 0 to kEaseCount - 1 without gaps.
  for (int i = 0; i < kEaseCount; ++i) {
    auto ease = static_cast<Ease>(i);
    EXPECT_EQ(EaseFromName(EaseName(ease)), ease) << EaseName(ease);
    EXPECT_EQ(EaseFromName("ease" + std::string(EaseName(ease))), ease) << EaseName(ease);
  }
  struct Case {
    const char* name;
    std::optional<Ease> ease;
  };
  // Case is ignored but the whole name must match: a trailing letter, a leading space, a bare
  // prefix or a curve family without its direction all give nullopt.
  const Case cases[] = {
      {"Linear", Ease::Linear},     {"linear", Ease::Linear},       {"InOutQuad", Ease::InOutQuad},
      {"easeInOutQuad", Ease::InOutQuad}, {"EASEOUTBACK", Ease::OutBack}, {"outback", Ease::OutBack},
      {"easeLinear", Ease::Linear}, {"", std::nullopt},             {"ease", std::nullopt},
      {"InOutQuadx", std::nullopt}, {"Quad", std::nullopt},         {"spring", std::nullopt},
      {" OutBack", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(EaseFromName(c.name), c.ease) << '"' << c.name << '"';
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
  EXPECT_EQ(EaseName(kDefaultEase), "OutQuad");
}

TEST(Ease, KeyedCurveSpansItsKeysOverZeroToOne) {
  // Keys from time 2 to 4: t = 0.5 reads the curve at time 3.
  Curve curve = Curve::Linear(2.0f, 10.0f, 4.0f, 20.0f);
  EXPECT_FLOAT_EQ(EvaluateEase(curve, 0.0f), 10.0f);
  EXPECT_FLOAT_EQ(EvaluateEase(curve, 0.5f), 15.0f);
  EXPECT_FLOAT_EQ(EvaluateEase(curve, 1.0f), 20.0f);
  EXPECT_FLOAT_EQ(EvaluateEase(curve, 2.0f), 20.0f);
  // The smooth curve 3t^2 - 2t^3 at 0.25 is 0.1875 - 0.03125.
  EXPECT_FLOAT_EQ(EvaluateEase(Curve::EaseInOut(), 0.25f), 0.15625f);
  // A curve without keys has no span to map progress onto, and reads as 0.
  EXPECT_EQ(EvaluateEase(Curve(), 0.5f), 0.0f);
}

}  // namespace
}  // namespace eng
