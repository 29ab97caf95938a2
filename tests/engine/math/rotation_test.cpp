/*
 * Checks the rotation conventions: the direction of a positive turn, the order of the Euler axes
 * and the range of angles read back. Rotations are compared by the vectors or angles they give.
 */
#include "engine/math/rotation.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Rotation, PositiveTurnAboutXTiltsForwardDown) {
  Vec3 f = QuatFromEuler(Vec3(90, 0, 0)) * Vec3(0, 0, 1);
  ExpectNear(f, Vec3(0, -1, 0));
}

TEST(Rotation, EulerAppliesZThenXThenY) {
  Vec3 e(30, 40, 50);
  // The rightmost factor acts first, so this turns by 50 about z, then 30 about x, then 40 about
  // y.
  Quat expected = QuatAngleAxis(40, {0, 1, 0}) * QuatAngleAxis(30, {1, 0, 0}) * QuatAngleAxis(50, {0, 0, 1});
  Vec3 p(0.3f, -1.2f, 2.0f);
  ExpectNear(QuatFromEuler(e) * p, expected * p);
}

TEST(Rotation, EulerRoundTripsIntoZeroTo360) {
  struct Case { Vec3 in, out; };
  // Negative angles come back with 360 added, so -10 reads as 350, and 370 reads as 10.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},       {{10, 20, 30}, {10, 20, 30}},
      {{-10, -20, -30}, {350, 340, 330}}, {{0, 370, 0}, {0, 10, 0}},
      {{45, 180, 90}, {45, 180, 90}},
  };
  for (const auto& c : cases) ExpectNear(EulerFromQuat(QuatFromEuler(c.in)), c.out);
}

TEST(Rotation, ZeroAxisGivesIdentity) {
  // A zero axis gives nothing to turn about, so the 90 degrees are ignored.
  Quat q = QuatAngleAxis(90, Vec3(0));
  EXPECT_FLOAT_EQ(q.w, 1.0f);
}

}  // namespace
}  // namespace eng
