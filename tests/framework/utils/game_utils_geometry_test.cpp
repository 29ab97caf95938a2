// Transforms, angles, comparisons and the hop movement of GameUtils (fixed step h = 0.02).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/quaternion.h"
#include "engine/math/rotation.h"
#include "engine/math/vector.h"
#include "engine/testing/engine_test.h"
#include "framework/timers/scheduler.h"
#include "framework/utils/game_utils.h"

namespace {

using eng::Vec2;
using eng::Vec3;

class Geometry : public eng::testing::EngineTest {};

TEST_F(Geometry, ComparisonsTakeHalfAFixedStepAsTolerance) {
  // The table's numbers hold only for this step: half of it is 0.01, which puts 1.009 inside the
  // tolerance and 1.011 outside.
  ASSERT_FLOAT_EQ(clock().FixedStep(), 0.02f);
  struct Case {
    float a, b;
    bool equals, compare_abs;  // floatEquals(a, b), CompareAbs(a, b)
  };
  // Where b is well away from zero, CompareAbs holds when a lies farther from zero than b: 0.3
  // against 0.2, and also -0.3 against -0.2. With b within the tolerance of zero it holds even for
  // a = 0.
  const Case cases[] = {
      {1.0f, 1.009f, true, false},  {1.0f, 1.011f, false, false}, {0.0f, 0.005f, true, true},
      {-0.3f, -0.2f, false, true},  {0.1f, 0.2f, false, false},   {0.3f, 0.2f, false, true},
      {-0.1f, -0.2f, false, false}, {5.0f, 0.0f, false, true},    {-5.0f, -0.01f, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GameUtils::floatEquals(c.a, c.b), c.equals) << c.a << " " << c.b;
    EXPECT_EQ(GameUtils::CompareAbs(c.a, c.b), c.compare_abs) << c.a << " " << c.b;
  }
}

TEST_F(Geometry, AnglesOfDifferences) {
  struct Case {
    Vec2 end, start;
    float degrees;
  };
  // The end comes first and the angle is that of end minus start: (0, 0) from (0, 1) is (0, -1),
  // so -90. Straight left gives 180, not -180, and two equal points give 0.
  const Case cases[] = {
      {{1, 0}, {0, 0}, 0}, {{0, 0}, {0, 1}, -90}, {{-1, 0}, {0, 0}, 180}, {{3, 3}, {1, 1}, 45}, {{2, 2}, {2, 2}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(GameUtils::getDegree(c.end, c.start), c.degrees, 1e-4f);
    // Unlike getDegree this takes the finished difference; 57.29578 is the number of degrees in a
    // radian.
    EXPECT_NEAR(GameUtils::getRadian(c.end - c.start), c.degrees / 57.29578f, 1e-5f);
  }
  // Despite the name the result is a vector, the product of each pair of components: 1 * 4, 2 *
  // -5, 3 * 0.5.
  EXPECT_EQ(GameUtils::DotValue(Vec3(1, 2, 3), Vec3(4, -5, 0.5f)), Vec3(4, -10, 1.5f));
}

TEST_F(Geometry, PercentagesAlongASegmentAreClampedToOneToAHundred) {
  const Vec3 start(0, 0, 0), end(100, 200, -100);
  EXPECT_EQ(GameUtils::getDis(end, start, 150), end);
  // Zero is raised to one percent, so the start point itself is never returned.
  EXPECT_EQ(GameUtils::getDis(end, start, 0), Vec3(1, 2, -1));
  EXPECT_EQ(GameUtils::getDis(end, start, 50), Vec3(50, 100, -50));
}

TEST_F(Geometry, RotationsTowardsATargetTurnTheChosenAxis) {
  eng::Object* o = rt().CreateObject("origin");
  o->GetTransform().SetPosition(Vec3(1, 0, 1));
  // Forward turned to the target; the up axis ignored, so the turn stays horizontal.
  const eng::Quat q = GameUtils::getRotation(o->GetTransform(), Vec3(5, 7, 1));
  // The target is (4, 7, 0) away; without its height that is straight along x.
  EXPECT_TRUE(eng::ApproxEqual(eng::Rotate(q, Vec3(0, 0, 1)), Vec3(1, 0, 0), 1e-5f));
  // The object's own x axis towards a point behind it, from an already turned start.
  o->GetTransform().SetRotation(eng::QuatAngleAxis(90, Vec3(0, 1, 0)));  // x now faces -z
  const eng::Quat r = GameUtils::getRotation(o->GetTransform(), Vec3(-3, 0, 1), Vec3(1, 0, 0));
  // The result is a complete rotation that replaces the object's own, so it is applied to the
  // plain x axis and not on top of the 90 degree turn.
  EXPECT_TRUE(eng::ApproxEqual(eng::Rotate(r, Vec3(1, 0, 0)), Vec3(-1, 0, 0), 1e-5f));
  // No fixed axis: the turn may tilt.
  o->GetTransform().SetRotation(eng::Quat(1, 0, 0, 0));
  const eng::Quat s = GameUtils::getRotation(o->GetTransform(), Vec3(1, 5, 1), Vec3(0, 0, 1), Vec3(0, 0, 0));
  // A zero vector as the last argument keeps the height, so the forward axis may point straight up
  // at the target.
  EXPECT_TRUE(eng::ApproxEqual(eng::Rotate(s, Vec3(0, 0, 1)), Vec3(0, 1, 0), 1e-5f));
}

TEST_F(Geometry, CopyTransformTakesWorldPlacementAndLocalScaleOfTheSecondObject) {
  eng::Object* parent = rt().CreateObject("parent");
  parent->GetTransform().SetLocalScale(Vec3(2, 2, 2));
  parent->GetTransform().SetPosition(Vec3(10, 0, 0));
  eng::Object* dest = rt().CreateObject("dest", parent);
  dest->GetTransform().SetLocalPosition(Vec3(1, 1, 1));
  dest->GetTransform().SetLocalScale(Vec3(3, 3, 3));
  dest->GetTransform().SetLocalRotation(eng::QuatAngleAxis(30, Vec3(0, 0, 1)));
  eng::Object* origin = rt().CreateObject("origin");
  GameUtils::CopyTransform(origin, dest);
  // The parent's scale and position go into it: 10 + 2 * 1 = 12 on x and 2 * 1 = 2 on the others.
  EXPECT_TRUE(eng::ApproxEqual(origin->GetTransform().Position(), Vec3(12, 2, 2)));
  EXPECT_TRUE(eng::ApproxEqual(origin->GetTransform().Rotation(), dest->GetTransform().Rotation()));
  // The local scale is copied as it is. The parent doubles dest, so origin, which has no parent,
  // appears half as large.
  EXPECT_EQ(origin->GetTransform().LocalScale(), Vec3(3, 3, 3));

  auto* c = origin->AddComponent<Scheduler>();
  // The flag is the new enabled state, so false is what switches the component off.
  GameUtils::DisableComponent(c, false);
  EXPECT_FALSE(c->Enabled());
  GameUtils::DisableComponent(nullptr, true);  // nothing to do
}

TEST_F(Geometry, JumpsHopAlongTheDeltaAndCallBackAtTheEnd) {
  rt().CreateObject("Scheduler")->AddComponent<Scheduler>();
  eng::Object* box = rt().CreateObject("box");
  box->GetTransform().SetLocalPosition(Vec3(1, 2, 3));
  std::vector<Vec3> path;
  int ended = 0;
  GameUtils::JumpBy(box, Vec3(10, 4, 99), 5, 2, 1, 0, [&] { ++ended; });
  // The jump lasts one second, 50 steps; the limit of 60 keeps a missing callback from looping for
  // ever.
  for (int i = 0; i < 60 && !ended; ++i) {
    Frames(1, 0.02f);
    path.push_back(box->GetTransform().LocalPosition());
  }
  ASSERT_EQ(ended, 1);
  float top = 0;
  for (const Vec3& p : path) {
    EXPECT_EQ(p.z, 3) << "the z of the delta is not used";
    // Recovers the progress from the distance covered in x, so the check does not depend on which
    // step the jump began.
    const float t = (p.x - 1) / 10;
    const float a = std::fmod(2 * t, 1.0f);
    // The straight line plus a parabola for each hop: 20 * a * (1 - a) is 0 at both ends and 5 at
    // a = 0.5. At t = 0.25 the height is 2 + 1 + 5 = 8. Where a falls from 1 back to 0 the
    // parabola is 0 on either side, so rounding there does no harm.
    EXPECT_NEAR(p.y, 2 + 4 * t + 20 * a * (1 - a), 1e-4f);
    top = std::max(top, p.y - (2 + 4 * t));
  }
  // The steps miss the exact middle: the nearest have a = 0.48 or 0.52, which gives 4.992.
  EXPECT_NEAR(top, 5, 0.01f) << "each hop rises the height at its middle";
  // One step covers 10 * 0.02 = 0.2 in x, so a jump that ends a step short of 11 is at 10.8.
  EXPECT_GT(path.back().x, 10.7f) << "the last step stops at most one step's share short";
}

}  // namespace
