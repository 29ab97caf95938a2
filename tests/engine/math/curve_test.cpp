/*
 * Checks a keyframe curve: cubic Hermite interpolation between keys, the wrap modes outside them,
 * and the upkeep of the key list. A key is written as time, value, in tangent, out tangent.
 * Evaluation relies on keys being sorted by time with no two at the same time, and the last test
 * pins how the editing calls keep that order.
 */
#include "engine/math/curve.h"

#include <gtest/gtest.h>

#include <limits>

namespace eng {
namespace {

TEST(Curve, NoKeysMeansNoCurve) {
  Curve c;
  EXPECT_FALSE(c.HasKeys());
  EXPECT_EQ(c.KeyCount(), 0u);
  EXPECT_EQ(c.Evaluate(0.5f), 0.0f);
  // Looping has no span to wrap into here, yet the result must still be 0.
  c.SetWrap(CurveWrap::Loop);
  EXPECT_EQ(c.Evaluate(7.0f), 0.0f);
  // With a single key the curve is constant on both sides, even though its tangents are 1.
  Curve one({{2.0f, 5.0f, 1.0f, 1.0f}});
  EXPECT_TRUE(one.HasKeys());
  EXPECT_EQ(one.Evaluate(-3.0f), 5.0f);
  EXPECT_EQ(one.Evaluate(9.0f), 5.0f);
}

TEST(Curve, HermiteBetweenKeys) {
  struct Case {
    const char* what;
    Curve curve;
    float t, value;
  };
  // Smoothstep at 0.25 is 3 * 0.0625 - 2 * 0.015625 = 0.15625. Halfway through a span the tangents
  // add span / 8 * (out - in), so an in tangent of -4 lifts 0.5 to 1. An infinite out tangent
  // holds the key's value until the next key.
  const Case cases[] = {
      {"default linear", Curve::Linear(), 0.25f, 0.25f},
      {"default linear end", Curve::Linear(), 1.0f, 1.0f},
      {"linear span", Curve::Linear(1, 10, 3, 30), 2.5f, 25.0f},
      {"ease in-out is smoothstep", Curve::EaseInOut(), 0.25f, 0.15625f},
      {"ease in-out middle", Curve::EaseInOut(0, 2, 4, 6), 2.0f, 4.0f},
      // (0,0 out 2) -> (2,1 in 0): s = 0.5 gives 0.5 + 0.125 * 2 * 2.
      {"tangents scale with the span", Curve({{0, 0, 0, 2}, {2, 1, 0, 0}}), 1.0f, 1.0f},
      {"in tangent", Curve({{0, 0, 0, 0}, {1, 1, -4, 0}}), 0.5f, 1.0f},
      {"at a middle key", Curve({{0, 0, 0, 0}, {1, 3, 0, 0}, {2, 0, 0, 0}}), 1.0f, 3.0f},
      {"after a middle key", Curve({{0, 0, 0, 0}, {1, 3, 0, 0}, {2, 0, 0, 0}}), 1.5f, 1.5f},
      {"stepped key holds", Curve({{0, 2, 0, std::numeric_limits<float>::infinity()}, {1, 8, 0, 0}}), 0.9f, 2.0f},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.t), c.value, 1e-5f) << c.what;
}

TEST(Curve, WrapModesBeforeAndAfterTheKeys) {
  // The pre mode applies before the first key and the post mode after the last, each independent
  // of the other.
  struct Case {
    CurveWrap pre, post;
    float t, value;
  };
  // Linear from (1, 10) to (3, 30): a span of 2.
  const Case cases[] = {
      {CurveWrap::Clamp, CurveWrap::Clamp, 0.0f, 10},     {CurveWrap::Clamp, CurveWrap::Clamp, 5.0f, 30},
      {CurveWrap::Loop, CurveWrap::Loop, 3.5f, 15},       {CurveWrap::Loop, CurveWrap::Loop, 0.5f, 25},
      {CurveWrap::Loop, CurveWrap::Loop, 5.0f, 10},       {CurveWrap::Loop, CurveWrap::Loop, -2.5f, 15},
      {CurveWrap::PingPong, CurveWrap::PingPong, 3.5f, 25}, {CurveWrap::PingPong, CurveWrap::PingPong, 5.0f, 10},
      {CurveWrap::PingPong, CurveWrap::PingPong, 0.5f, 15}, {CurveWrap::PingPong, CurveWrap::PingPong, 6.0f, 20},
      {CurveWrap::Loop, CurveWrap::Clamp, 0.5f, 25},      {CurveWrap::Loop, CurveWrap::Clamp, 3.5f, 30},
      {CurveWrap::Clamp, CurveWrap::PingPong, 0.5f, 10},  {CurveWrap::Clamp, CurveWrap::PingPong, 3.5f, 25},
  };
  // Loop at -2.5 is 3.5 before the start, which wraps to 0.5 into the span: time 1.5, value 15.
  // PingPong at 3.5 is 0.5 past the end and reflects to 2.5, value 25.
  for (const auto& c : cases) {
    Curve curve = Curve::Linear(1, 10, 3, 30);
    curve.SetPreWrap(c.pre);
    curve.SetPostWrap(c.post);
    EXPECT_NEAR(curve.Evaluate(c.t), c.value, 1e-4f)
        << "pre " << static_cast<int>(c.pre) << " post " << static_cast<int>(c.post) << " t " << c.t;
  }
}

TEST(Curve, KeysStaySortedAndUnique) {
  Curve c({{2, 20}, {0, 0}, {1, 10}});
  ASSERT_EQ(c.KeyCount(), 3u);
  EXPECT_EQ(c.Key(0).time, 0);
  EXPECT_EQ(c.Key(2).time, 2);
  // The return value is the index of the new key in sorted order: after 0 and 1 comes 2.
  EXPECT_EQ(c.AddKey(1.5f, 15), 2);
  EXPECT_EQ(c.AddKey(1.0f, 99), -1);  // a key already sits there
  // The refused key left the old value in place.
  EXPECT_EQ(c.Key(1).value, 10);
  // A key before the first takes index 0 and shifts the others up.
  EXPECT_EQ(c.AddKey(-1, -10), 0);
  EXPECT_EQ(c.KeyCount(), 5u);
  EXPECT_TRUE(c.RemoveKey(0));
  // An index past the end is refused with false.
  EXPECT_FALSE(c.RemoveKey(9));
  // Replaces the whole list and sorts it too; the fields not given read as 0.
  c.SetKeys({{5, 1}, {4, 2}});
  EXPECT_EQ(c.Keys().front(), (CurveKey{4, 2, 0, 0}));
}

}  // namespace
}  // namespace eng
