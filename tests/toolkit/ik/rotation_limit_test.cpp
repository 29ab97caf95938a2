// Rotation limits: cone, twist, hinge, spline and polygon shapes applied to a bone's local
// rotation around its default.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/quaternion.h"
#include "engine/math/rotation.h"
#include "engine/math/vector.h"
#include "engine/testing/engine_test.h"
#include "toolkit/ik/rotation_limit_angle.h"
#include "toolkit/ik/rotation_limit_hinge.h"
#include "toolkit/ik/rotation_limit_polygonal.h"
#include "toolkit/ik/rotation_limit_spline.h"
#include "toolkit/toolkit_types.h"

namespace {

using namespace VnIK;

const eng::Vec3 kAxis(0, 0, 1);

// Degrees between the bone's limited axis and the default axis.
float SwingOf(eng::Quat local) { return eng::Angle(eng::Rotate(local, kAxis), kAxis); }

// Degrees the bone is twisted about the axis after its swing is taken out.
float TwistOf(eng::Quat local) {
  const eng::Quat twist = eng::FromToRotation(eng::Rotate(local, kAxis), kAxis) * local;
  float degrees = 0;
  eng::Vec3 axis;
  eng::ToAngleAxis(twist, degrees, axis);
  return degrees;
}

class RotationLimitTest : public eng::testing::EngineTest {
 protected:
  RotationLimitTest() { RegisterToolkitTypes(rt().Types()); }

  template <class T>
  T* Limit() {
    bone = rt().CreateObject("bone");
    return bone->AddComponent<T>();
  }
  void Pose(eng::Quat q) { bone->GetTransform().SetLocalRotation(q); }
  eng::Quat Local() const { return bone->GetTransform().LocalRotation(); }

  eng::Object* bone = nullptr;
};

struct ConeCase {
  float limit;
  float swing;
  float expected;
  bool changed;
};

TEST_F(RotationLimitTest, TheConeKeepsTheSwingWithinItsLimitInTheSameDirection) {
  const ConeCase cases[] = {{45, 60, 45, true}, {45, 30, 30, false}, {0, 30, 0, true}, {180, 170, 170, false}};
  for (const ConeCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "limit " << c.limit << " swing " << c.swing);
    auto* limit = Limit<RotationLimitAngle>();
    limit->limit = c.limit;
    const eng::Vec3 towards = eng::Normalize(eng::Vec3(1, 2, 0));
    Pose(eng::QuatAngleAxis(c.swing, eng::Cross(kAxis, towards)));
    EXPECT_EQ(limit->Apply(), c.changed);
    EXPECT_NEAR(SwingOf(Local()), c.expected, 1e-3f);
    if (c.expected > 0) {
      const eng::Vec3 dir = eng::Normalize(eng::ProjectOnPlane(eng::Rotate(Local(), kAxis), kAxis));
      EXPECT_NEAR(eng::Dot(dir, towards), 1.0f, 1e-4f);
    }
  }
}

TEST_F(RotationLimitTest, TheConeLimitsAroundTheDefaultRotation) {
  bone = rt().CreateObject("bone");
  const eng::Quat rest = eng::QuatAngleAxis(90, {0, 1, 0});
  bone->GetTransform().SetLocalRotation(rest);
  auto* limit = bone->AddComponent<RotationLimitAngle>();  // takes the default now
  limit->limit = 20;
  Pose(rest * eng::QuatAngleAxis(50, {1, 0, 0}));
  EXPECT_TRUE(limit->Apply());
  EXPECT_NEAR(SwingOf(eng::Inverse(rest) * Local()), 20.0f, 1e-3f);
}

struct TwistCase {
  float twistLimit;
  float twist;
  float expected;
};

TEST_F(RotationLimitTest, TheTwistLimitClampsTheTurnAboutTheAxis) {
  const TwistCase cases[] = {{180, 70, 70}, {0, 70, 0}, {30, 70, 30}, {30, 20, 20}};
  for (const TwistCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "limit " << c.twistLimit << " twist " << c.twist);
    auto* limit = Limit<RotationLimitAngle>();
    limit->limit = 90;
    limit->twistLimit = c.twistLimit;
    // A 20-degree swing on top of the twist stays as it is.
    Pose(eng::QuatAngleAxis(20, {1, 0, 0}) * eng::QuatAngleAxis(c.twist, kAxis));
    limit->Apply();
    EXPECT_NEAR(TwistOf(Local()), c.expected, 1e-2f);
    EXPECT_NEAR(SwingOf(Local()), 20.0f, 1e-3f);
  }
}

TEST_F(RotationLimitTest, TheHingeFollowsItsAxisInStepsAndStopsAtItsRange) {
  auto* hinge = Limit<RotationLimitHinge>();
  for (int step = 1; step <= 12; ++step) {
    Pose(eng::QuatAngleAxis(10.0f * step, kAxis));
    hinge->Apply();
  }
  EXPECT_NEAR(hinge->LastAngle(), 90.0f, 1e-3f);
  EXPECT_TRUE(eng::ApproxEqual(Local(), eng::QuatAngleAxis(90, kAxis)));
  for (int step = 8; step >= -7; --step) {
    Pose(eng::QuatAngleAxis(10.0f * step, kAxis));
    hinge->Apply();
  }
  EXPECT_NEAR(hinge->LastAngle(), -45.0f, 1e-3f);

  // A swing off the axis is taken out; only the turn about it stays.
  auto* other = Limit<RotationLimitHinge>();
  Pose(eng::QuatAngleAxis(30, kAxis) * eng::QuatAngleAxis(25, {1, 0, 0}));
  EXPECT_TRUE(other->Apply());
  EXPECT_NEAR(SwingOf(Local()), 0.0f, 1e-3f);
  EXPECT_NEAR(other->LastAngle(), 30.0f, 0.5f);

  auto* locked = Limit<RotationLimitHinge>();
  locked->min = locked->max = 0;
  Pose(eng::QuatAngleAxis(30, kAxis));
  locked->Apply();
  EXPECT_TRUE(eng::ApproxEqual(Local(), eng::QuatIdentity()));
}

TEST_F(RotationLimitTest, TheSplineLooksTheLimitUpByTheSwingDirection) {
  // Around the z axis 0 degrees is +y (the secondary axis) and 90 is -x (the cross axis).
  struct Case {
    eng::Vec3 towards;
    float swing;
    float expected;
  };
  const Case cases[] = {{{0, 1, 0}, 40, 20}, {{-1, 0, 0}, 70, 60}, {{1, 0, 0}, 70, 30}, {{0, -1, 0}, 10, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.towards.x << "," << c.towards.y);
    auto* limit = Limit<RotationLimitSpline>();
    // The curve as scene data gives it.
    std::string error;
    struct NoObjects : eng::FieldContext {
      void DeferObject(const std::string&, std::function<void(eng::Object*)>) override {}
    } ctx;
    ASSERT_TRUE(limit->Type().FindField("spline")->read(
        *limit, nlohmann::json::parse("[[0, 20], [90, 60], [180, 20], [270, 30], [360, 20]]"), ctx, error))
        << error;
    Pose(eng::QuatAngleAxis(c.swing, eng::Cross(kAxis, c.towards)));
    limit->Apply();
    EXPECT_NEAR(SwingOf(Local()), c.expected, 1e-3f);
  }
}

TEST_F(RotationLimitTest, TheDefaultPolygonKeepsDirectionsInsideAndBringsOthersToItsFace) {
  auto* poly = Limit<RotationLimitPolygonal>();
  Frames(1);  // starts: the default square
  ASSERT_EQ(poly->reachCones.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(poly->reachCones[i].isValid());
    // Each cone finds the directions that lie in it, not only those of the first cone's side.
    const eng::Vec3 inside = eng::Normalize(poly->P[i] + poly->P[(i + 1) % 4] + kAxis);
    EXPECT_EQ(poly->GetReachCone(inside), static_cast<int>(i));
  }

  Pose(eng::QuatAngleAxis(20, {1, 0, 0}));
  EXPECT_FALSE(poly->Apply());

  // 70 degrees towards -y: outside the face there, which runs 45 degrees from the axis.
  Pose(eng::QuatAngleAxis(70, {1, 0, 0}));
  EXPECT_TRUE(poly->Apply());
  const eng::Vec3 L = eng::Rotate(Local(), kAxis);
  const int cone = poly->GetReachCone(L);
  ASSERT_GE(cone, 0);
  EXPECT_NEAR(eng::Dot(poly->reachCones[cone].B, L), 0.0f, 1e-4f);
  EXPECT_NEAR(L.x, 0.0f, 1e-4f);  // the same direction around the axis
  EXPECT_NEAR(SwingOf(Local()), 45.0f, 1e-3f);

  // Towards +x the face runs through corners 45 degrees about both axes: atan(sqrt 2) out.
  Pose(eng::QuatAngleAxis(80, {0, 1, 0}));
  EXPECT_TRUE(poly->Apply());
  EXPECT_NEAR(SwingOf(Local()), std::atan(std::sqrt(2.0f)) * eng::kRad2Deg, 1e-2f);
}

TEST_F(RotationLimitTest, AThreeCornerPolygonFromSceneDataIsKept) {
  bone = rt().CreateObject("bone");
  bone->SetActive(false);
  auto* poly = bone->AddComponent<RotationLimitPolygonal>();
  // Corners 30 degrees out towards +x, and towards -x leaning to -y and +y.
  const auto corner = [](float azimuth) {
    return eng::Rotate(eng::QuatAngleAxis(azimuth, kAxis), eng::Rotate(eng::QuatAngleAxis(30, {0, 1, 0}), kAxis));
  };
  poly->points = {{corner(0), 1}, {corner(120), 1}, {corner(240), 1}};
  bone->SetActive(true);
  Frames(1);
  ASSERT_EQ(poly->points.size(), 3u);
  ASSERT_EQ(poly->reachCones.size(), 3u);
  // Straight at a corner (30 degrees out) is inside; 60 degrees out the same way is not.
  Pose(eng::QuatAngleAxis(25, {0, 1, 0}));
  EXPECT_FALSE(poly->Apply());
  Pose(eng::QuatAngleAxis(60, {0, 1, 0}));
  EXPECT_TRUE(poly->Apply());
  EXPECT_LT(SwingOf(Local()), 30.0f + 1e-3f);
}

TEST_F(RotationLimitTest, SmoothingDoublesThePolygonIntoASymmetricOutwardCurve) {
  auto* poly = Limit<RotationLimitPolygonal>();
  poly->smoothIterations = 1;
  poly->ResetToDefault();
  ASSERT_EQ(poly->P.size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(eng::Magnitude(poly->P[i]), 1.0f, 1e-5f);
    const float swing = eng::Angle(poly->P[i], kAxis);
    if (i % 2 == 0) {
      EXPECT_NEAR(swing, eng::Angle(eng::Normalize(poly->points[i / 2].point), kAxis), 1e-3f);
    } else {
      // The shape is symmetric under a half turn, and so is its smoothing; every new point
      // lies beyond the straight face between its corners.
      EXPECT_NEAR(swing, eng::Angle(poly->P[(i + 4) % 8], kAxis), 1e-3f);
      EXPECT_GT(swing, eng::Angle(poly->P[i - 1] + poly->P[(i + 1) % 8], kAxis));
      // The shape is mirror-symmetric about every new point's direction, so it lies midway.
      EXPECT_NEAR(eng::Angle(poly->P[i], poly->P[i - 1]), eng::Angle(poly->P[i], poly->P[(i + 1) % 8]), 1e-3f);
      const eng::Vec3 face = eng::Normalize(eng::Cross(poly->P[i - 1], poly->P[(i + 1) % 8]));
      EXPECT_LT(eng::Dot(face, poly->P[i]), 0.0f);
    }
  }
  poly->smoothIterations = 5;
  poly->BuildReachCones();
  EXPECT_EQ(poly->smoothIterations, 3);
  EXPECT_EQ(poly->P.size(), 32u);
}

TEST_F(RotationLimitTest, BadShapesAreReportedAndChangeNothingIntoNaN) {
  auto* poly = Limit<RotationLimitPolygonal>();
  Frames(1);
  const auto before = poly->points.size();
  poly->SetLimitPoints({{}, {}});
  EXPECT_TRUE(log().Contains(eng::LogLevel::Warning, "at least 3 points"));
  EXPECT_EQ(poly->points.size(), before);

  bone = rt().CreateObject("zero");
  bone->SetActive(false);
  auto* cone = bone->AddComponent<RotationLimitAngle>();
  cone->axis = eng::Vec3(0.0f);
  bone->SetActive(true);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "Axis is Vector3.zero."));
  Pose(eng::QuatAngleAxis(60, {1, 0, 0}));
  cone->Apply();
  const eng::Quat q = Local();
  EXPECT_TRUE(std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
  EXPECT_TRUE(eng::ApproxEqual(q, eng::QuatAngleAxis(60, {1, 0, 0})));
}

}  // namespace
