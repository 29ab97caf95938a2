/*
 * Pins down the results of the vector functions, from plain arithmetic to degenerate input. Exact
 * equality is used where the result must be a definite value, and a tolerance where rounding may
 * enter. The signed angle is also checked against quaternion rotation, so the two must share one
 * turning direction.
 */
#include "engine/math/vector.h"

#include <gtest/gtest.h>

#include "engine/math/quaternion.h"
#include "tests/engine/math/math_expect.h"

namespace eng {
namespace {

using testing::VecNear;

TEST(Vector, ZeroVectorsGiveZeroNotNaN) {
  EXPECT_EQ(Normalize(Vec2(0)), Vec2(0));
  EXPECT_EQ(Normalize(Vec3(0)), Vec3(0));
  EXPECT_EQ(Normalize(Vec4(0)), Vec4(0));
  // A length of 1e-20 is not zero, yet it must give exactly zero and not a unit vector.
  EXPECT_EQ(Normalize(Vec3(1e-20f, 0, 0)), Vec3(0));
  EXPECT_EQ(Angle(Vec3(0), Vec3(1, 0, 0)), 0.0f);
  EXPECT_EQ(SignedAngle(Vec2(0), Vec2(1, 0)), 0.0f);
  EXPECT_EQ(Project(Vec3(1, 2, 3), Vec3(0)), Vec3(0));
  EXPECT_EQ(ProjectOnPlane(Vec3(1, 2, 3), Vec3(0)), Vec3(1, 2, 3));
  EXPECT_EQ(Reflect(Vec3(1, 2, 3), Vec3(0)), Vec3(1, 2, 3));
  EXPECT_EQ(MoveTowards(Vec3(1), Vec3(1), 0.0f), Vec3(1));
  // The vector lies wholly along the normal, so nothing is left to keep.
  EXPECT_EQ(Orthogonalize(Vec3(0, 2, 0), Vec3(0, 1, 0)), Vec3(0));
}

TEST(Vector, NormaliseDistanceAndMagnitude) {
  EXPECT_TRUE(VecNear(Normalize(Vec3(3, 0, 4)), Vec3(0.6f, 0, 0.8f)));
  EXPECT_FLOAT_EQ(Magnitude(Vec2(3, 4)), 5.0f);
  EXPECT_FLOAT_EQ(Distance(Vec3(1, 1, 1), Vec3(1, 4, 5)), 5.0f);
  EXPECT_FLOAT_EQ(Dot(Vec4(1, 2, 3, 4), Vec4(1, 1, 1, 1)), 10.0f);
  EXPECT_EQ(Cross(Vec3(1, 0, 0), Vec3(0, 1, 0)), Vec3(0, 0, 1));
  EXPECT_EQ(Cross(Vec2(1, 0), Vec2(0, 1)), 1.0f);
}

// A factor of 2 acts as 1 and a factor of -1 as 0, while the unclamped form takes 1.5 as it is.
TEST(Vector, LerpClampsAndLerpUnclampedExtrapolates) {
  EXPECT_EQ(Lerp(Vec3(0), Vec3(2, 4, 6), 0.5f), Vec3(1, 2, 3));
  EXPECT_EQ(Lerp(Vec3(0), Vec3(2, 4, 6), 2.0f), Vec3(2, 4, 6));
  EXPECT_EQ(Lerp(Vec2(1), Vec2(2), -1.0f), Vec2(1));
  EXPECT_EQ(LerpUnclamped(Vec3(0), Vec3(2, 4, 6), 1.5f), Vec3(3, 6, 9));
}

TEST(Vector, AnglesAndSignedAngles) {
  EXPECT_NEAR(Angle(Vec3(1, 0, 0), Vec3(0, 5, 0)), 90.0f, 1e-4f);
  EXPECT_NEAR(Angle(Vec2(1, 0), Vec2(-1, 0)), 180.0f, 1e-4f);
  EXPECT_EQ(Angle(Vec3(1, 2, 3), Vec3(2, 4, 6)), 0.0f);  // no NaN from a dot just past 1
  EXPECT_NEAR(SignedAngle(Vec2(1, 0), Vec2(0, 1)), 90.0f, 1e-4f);
  EXPECT_NEAR(SignedAngle(Vec2(1, 0), Vec2(0, -1)), -90.0f, 1e-4f);
  // A positive signed angle about an axis is the turn QuatAngleAxis makes about it.
  const Vec3 axes[] = {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}};
  for (Vec3 axis : axes) {
    // The start must be perpendicular to the axis, or the angle between the two vectors would be
    // smaller than the turn.
    Vec3 from = Orthogonalize(Vec3(0.3f, 0.5f, 0.8f), axis);
    for (float degrees : {30.0f, -75.0f, 170.0f}) {
      Vec3 to = Rotate(QuatAngleAxis(degrees, axis), from);
      EXPECT_NEAR(SignedAngle(from, to, axis), degrees, 1e-3f) << degrees;
    }
  }
}

TEST(Vector, ProjectReflectAndOrthogonalise) {
  // The direction need not be unit length: dot 6 over squared length 4, times (0, 2, 0), gives (0,
  // 3, 0).
  EXPECT_TRUE(VecNear(Project(Vec3(2, 3, 4), Vec3(0, 2, 0)), Vec3(0, 3, 0)));
  EXPECT_TRUE(VecNear(ProjectOnPlane(Vec3(2, 3, 4), Vec3(0, 2, 0)), Vec3(2, 0, 4)));
  EXPECT_TRUE(VecNear(Reflect(Vec3(1, -1, 0), Vec3(0, 2, 0)), Vec3(1, 1, 0)));
  EXPECT_TRUE(VecNear(Orthogonalize(Vec3(1, 1, 0), Vec3(0, 1, 0)), Vec3(1, 0, 0)));

  Vec3 normal(0, 3, 0), tangent(0, 2, 0);  // tangent along the normal
  OrthoNormalize(normal, tangent);
  EXPECT_TRUE(VecNear(normal, Vec3(0, 1, 0)));
  // Every direction across the normal is acceptable here, so only length and perpendicularity are
  // checked.
  EXPECT_NEAR(Magnitude(tangent), 1.0f, 1e-5f);
  EXPECT_NEAR(Dot(normal, tangent), 0.0f, 1e-5f);
}

TEST(Vector, ComponentWiseAndSteps) {
  EXPECT_EQ(Scale(Vec3(1, 2, 3), Vec3(2, 3, 4)), Vec3(2, 6, 12));
  EXPECT_EQ(Min(Vec2(1, 5), Vec2(3, 2)), Vec2(1, 2));
  EXPECT_EQ(Max(Vec2(1, 5), Vec2(3, 2)), Vec2(3, 5));
  EXPECT_EQ(Clamp(Vec3(-1, 0.5f, 9), Vec3(0), Vec3(1)), Vec3(0, 0.5f, 1));
  EXPECT_TRUE(VecNear(ClampMagnitude(Vec3(0, 3, 4), 2.5f), Vec3(0, 1.5f, 2)));
  EXPECT_TRUE(VecNear(MoveTowards(Vec3(0), Vec3(0, 0, 10), 4.0f), Vec3(0, 0, 4)));
  // A step of 40 over a distance of 10 stops on the target and does not overshoot.
  EXPECT_EQ(MoveTowards(Vec3(0), Vec3(0, 0, 10), 40.0f), Vec3(0, 0, 10));
  EXPECT_TRUE(ApproxEqual(Vec3(1, 2, 3), Vec3(1, 2, 3.000001f)));
  EXPECT_FALSE(ApproxEqual(Vec3(1, 2, 3), Vec3(1, 2, 3.001f)));
}

}  // namespace
}  // namespace eng
