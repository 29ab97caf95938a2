/*
 * Checks the quaternion functions for looking, turning, blending and converting, in a left-handed
 * frame with x right, y up and z forward. Expected rotations are built from Euler angles or an
 * angle and axis, or checked by turning vectors. Since q and -q are the same rotation, comparisons
 * go through a helper that ignores the overall sign. Input without a usable direction, such as a
 * zero vector or a zero quaternion, must give a sensible rotation and no NaN.
 */
#include "engine/math/quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/vector.h"
#include "tests/engine/math/math_expect.h"

namespace eng {
namespace {

using testing::QuatNear;
using testing::VecNear;

const Vec3 kRight(1, 0, 0), kUp(0, 1, 0), kForward(0, 0, 1);

TEST(Quaternion, LookRotationInTheLeftHandedFrame) {
  struct Case {
    Vec3 forward, up;
    Vec3 euler;  // the expected rotation, as Euler degrees (z, then x, then y)
  };
  const Case cases[] = {
      {kForward, kUp, {0, 0, 0}},
      {kRight, kUp, {0, 90, 0}},           // turning right is a positive turn about y
      {-kForward, kUp, {0, 180, 0}},
      {Vec3(0, -1, 1), kUp, {45, 0, 0}},   // looking down is a positive turn about x
      {Vec3(0, -1, 0), kForward, {90, 0, 0}},
      {kForward, kRight, {0, 0, 270}},     // up leaning to +x rolls by -90 about z
      {Vec3(0, 0, 5), Vec3(0, 3, 0), {0, 0, 0}},  // lengths do not matter
  };
  for (const auto& c : cases) {
    Quat q = LookRotation(c.forward, c.up);
    // The Euler form fixes the whole rotation, roll included, while the check below fixes only
    // where forward goes.
    EXPECT_TRUE(QuatNear(q, QuatFromEuler(c.euler))) << c.euler.x << " " << c.euler.y << " " << c.euler.z;
    EXPECT_TRUE(VecNear(Rotate(q, kForward), Normalize(c.forward)));
  }
  // General case: forward exact, right = up x forward, up in the plane of up and forward.
  Vec3 f = Normalize(Vec3(1, 2, 3)), up(0.2f, 1, -0.1f);
  // Here up is not at a right angle to forward, so it cannot be kept exactly: forward wins and up
  // is tilted to fit.
  Quat q = LookRotation(f, up);
  EXPECT_TRUE(VecNear(Rotate(q, kForward), f));
  EXPECT_TRUE(VecNear(Rotate(q, kRight), Normalize(Cross(up, f))));
  // Only the sign is checked: the resulting up leans towards the requested one without equalling
  // it.
  EXPECT_GT(Dot(Rotate(q, kUp), up), 0.0f);
}

TEST(Quaternion, LookRotationDegenerateInputs) {
  // A zero forward gives no direction to look in, so the result is identity.
  EXPECT_TRUE(QuatNear(LookRotation(Vec3(0), kUp), QuatIdentity()));
  // Up along forward still looks the right way.
  Quat q = LookRotation(kUp, kUp);
  EXPECT_TRUE(VecNear(Rotate(q, kForward), kUp));
  EXPECT_FALSE(std::isnan(q.w));
}

TEST(Quaternion, FromToRotation) {
  struct Case {
    Vec3 from, to;
  };
  // Opposite vectors are the hard cases: their cross product is zero, and any axis at a right
  // angle to them would do. Lengths must not matter, as in the last case.
  const Case cases[] = {
      {kForward, kRight}, {kRight, -kRight}, {kUp, -kUp}, {kForward, -kForward},
      {Vec3(1, 2, 3), Vec3(-3, 0.5f, 2)}, {kUp, kUp * 4.0f},
  };
  for (const auto& c : cases) {
    Quat q = FromToRotation(c.from, c.to);
    EXPECT_TRUE(VecNear(Rotate(q, Normalize(c.from)), Normalize(c.to))) << c.to.x << " " << c.to.y << " " << c.to.z;
    // A result that is not of unit length could still turn the vector correctly, so the length is
    // checked separately.
    EXPECT_NEAR(Magnitude(Vec4(q.x, q.y, q.z, q.w)), 1.0f, 1e-5f);
  }
  // The shortest turn from forward to right is +90 about up (left-handed).
  EXPECT_TRUE(QuatNear(FromToRotation(kForward, kRight), QuatAngleAxis(90, kUp)));
  EXPECT_TRUE(QuatNear(FromToRotation(kForward, Vec3(0, -1, 0)), QuatAngleAxis(90, kRight)));
  EXPECT_TRUE(QuatNear(FromToRotation(Vec3(0), kRight), QuatIdentity()));
}

TEST(Quaternion, ZeroQuaternionActsAsIdentity) {
  // A zero quaternion cannot be normalised by dividing by its length, so the functions below have
  // to read it as identity.
  const Quat zero(0, 0, 0, 0);
  const Quat q = QuatAngleAxis(40, kUp);
  EXPECT_EQ(Rotate(zero, Vec3(1, 2, 3)), Vec3(1, 2, 3));
  EXPECT_TRUE(QuatNear(Normalize(zero), QuatIdentity()));
  EXPECT_TRUE(QuatNear(Inverse(zero), QuatIdentity()));
  EXPECT_EQ(Angle(zero, QuatIdentity()), 0.0f);
  EXPECT_TRUE(ApproxEqual(zero, QuatIdentity()));
  // Blending away from zero must still reach the other end in full at 1.
  EXPECT_TRUE(QuatNear(Slerp(zero, q, 1.0f), q));
  EXPECT_TRUE(QuatNear(Nlerp(zero, q, 1.0f), q));
  EXPECT_TRUE(QuatNear(RotateTowards(zero, q, 360.0f), q));
  EXPECT_TRUE(VecNear(EulerFromQuat(zero), Vec3(0)));
  // Starts at -1 to show that the angle is written. The axis of a zero turn is arbitrary, but it
  // must not be NaN.
  float degrees = -1;
  Vec3 axis;
  ToAngleAxis(zero, degrees, axis);
  EXPECT_EQ(degrees, 0.0f);
  EXPECT_FALSE(std::isnan(axis.x));
}

TEST(Quaternion, MultiplyAppliesTheRightOperandFirst) {
  // Two quarter turns about different axes do not commute, so the wrong order would give a
  // different vector.
  Quat a = QuatAngleAxis(90, kUp), b = QuatAngleAxis(90, kRight);
  Vec3 v(0.2f, 0.4f, 1.0f);
  EXPECT_TRUE(VecNear(Rotate(a * b, v), Rotate(a, Rotate(b, v))));
  EXPECT_TRUE(QuatNear(Inverse(a) * a, QuatIdentity()));
  // The inverse comes back at unit length even from a doubled quaternion. A bare conjugate would
  // have length 2 and an algebraic inverse length 0.5, and both would fail the comparison.
  EXPECT_TRUE(QuatNear(Inverse(QuatAngleAxis(30, Vec3(1, 2, 3)) * 2.0f), QuatAngleAxis(-30, Vec3(1, 2, 3))));
}

TEST(Quaternion, AnglesAndInterpolation) {
  const Quat id = QuatIdentity();
  const Quat q90 = QuatAngleAxis(90, kUp);
  EXPECT_NEAR(Angle(id, q90), 90.0f, 1e-3f);
  // From -170 to 170 is 340 degrees one way and 20 the other; the smaller counts.
  EXPECT_NEAR(Angle(QuatAngleAxis(-170, kUp), QuatAngleAxis(170, kUp)), 20.0f, 1e-3f);
  EXPECT_EQ(Angle(q90, -q90), 0.0f);

  EXPECT_TRUE(QuatNear(Slerp(id, q90, 0.5f), QuatAngleAxis(45, kUp)));
  EXPECT_TRUE(QuatNear(Slerp(id, q90, 2.0f), q90));  // clamped
  EXPECT_TRUE(QuatNear(Slerp(id, q90, -1.0f), id));
  // Without the clamp a factor of 2 carries on past the end, to 180 degrees.
  EXPECT_TRUE(QuatNear(SlerpUnclamped(id, q90, 2.0f), QuatAngleAxis(180, kUp)));
  EXPECT_TRUE(QuatNear(Slerp(id, -q90, 0.5f), QuatAngleAxis(45, kUp)));  // the short way
  // The short way crosses 180, so halfway is 180 and not 0.
  EXPECT_TRUE(QuatNear(Slerp(QuatAngleAxis(-170, kUp), QuatAngleAxis(170, kUp), 0.5f), QuatAngleAxis(180, kUp)));
  // At the halfway point the normalised linear blend agrees with the spherical one by symmetry; in
  // between the two differ in speed.
  EXPECT_TRUE(QuatNear(Nlerp(id, q90, 0.5f), QuatAngleAxis(45, kUp)));
  EXPECT_TRUE(QuatNear(Nlerp(id, -q90, 3.0f), q90));

  EXPECT_NEAR(Angle(id, RotateTowards(id, q90, 30.0f)), 30.0f, 1e-3f);
  EXPECT_TRUE(QuatNear(RotateTowards(id, q90, 200.0f), q90));  // never past
  // Start and end are equal, so there is no angle to divide the step by.
  EXPECT_TRUE(QuatNear(RotateTowards(q90, q90, 5.0f), q90));
}

TEST(Quaternion, ApproxEqualAndAngleAxis) {
  Quat q = QuatAngleAxis(70, Vec3(1, 1, 0));
  EXPECT_TRUE(ApproxEqual(q, q));
  EXPECT_TRUE(ApproxEqual(q, -q));
  // One degree is already too far apart to count as equal.
  EXPECT_FALSE(ApproxEqual(q, QuatAngleAxis(71, Vec3(1, 1, 0))));
  float degrees = 0;
  Vec3 axis;
  ToAngleAxis(q, degrees, axis);
  EXPECT_NEAR(degrees, 70.0f, 1e-3f);
  EXPECT_TRUE(VecNear(axis, Normalize(Vec3(1, 1, 0))));
  ToAngleAxis(QuatAngleAxis(-90, kUp), degrees, axis);  // read back the short way
  EXPECT_NEAR(degrees, 90.0f, 1e-3f);
  // A turn of -90 about up is the same as 90 about down, so the angle comes back positive and the
  // axis flips.
  EXPECT_TRUE(VecNear(axis, -kUp));
}

}  // namespace
}  // namespace eng
