// The navigation agent: straight walks over the floor with speed, acceleration, braking,
// turning and stopping distance; arrival; stopping and disabling.

#include <gtest/gtest.h>

#include "engine/fx/nav_agent.h"
#include "engine/testing/engine_test.h"

namespace eng {
namespace {

// Each test starts with a fresh walker at the origin, facing +z, and most drive the agent by
// calling Step with a chosen time instead of running frames.
class NavTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    walker = rt().CreateObject("walker");
    agent = walker->AddComponent<NavAgent>();
  }
  // No speed-up and no braking: constant speed.
  void Plain(float speed) {
    agent->SetSpeed(speed);
    // High enough to reach the tested speeds within one step: even a frame of 1/60 second adds
    // about 16.7.
    agent->SetAcceleration(1000);
    agent->SetAutoBraking(false);
  }
  Object* walker = nullptr;
  NavAgent* agent = nullptr;
};

TEST_F(NavTest, WalksStraightAtItsSpeedAndArrivesExactly) {
  Plain(2);
  // The height 5 is replaced by the walker's own 0, which leaves a 3-4-5 triangle and a distance
  // of 5.
  ASSERT_TRUE(agent->SetDestination(Vec3(3, 5, 4)));  // the floor is at its own height here
  EXPECT_TRUE(agent->PathPending());
  EXPECT_EQ(agent->Destination(), Vec3(3, 0, 4));
  EXPECT_FLOAT_EQ(agent->RemainingDistance(), 5);
  agent->Step(1.0f);
  EXPECT_FALSE(agent->PathPending());
  // Two units along the direction (0.6, 0, 0.8) give (1.2, 0, 1.6).
  EXPECT_NEAR(walker->GetTransform().Position().x, 1.2f, 1e-5f);
  EXPECT_NEAR(walker->GetTransform().Position().z, 1.6f, 1e-5f);
  EXPECT_NEAR(agent->RemainingDistance(), 3, 1e-5f);
  EXPECT_NEAR(glm::length(agent->Velocity()), 2, 1e-4f);
  EXPECT_FALSE(agent->Arrived());
  agent->Step(1.0f);
  agent->Step(1.0f);  // 1 more unit would overshoot: it stops on the point
  // Compared exactly, because the last step lands on the destination itself and not on a sum of
  // rounded moves.
  EXPECT_EQ(walker->GetTransform().Position(), Vec3(3, 0, 4));
  EXPECT_EQ(agent->Velocity(), Vec3(0));
  EXPECT_FLOAT_EQ(agent->RemainingDistance(), 0);
  EXPECT_TRUE(agent->Arrived());
  // Arriving keeps the path; Stop is what drops it.
  EXPECT_TRUE(agent->HasPath());
}

TEST_F(NavTest, SpeedsUpByItsAccelerationAndBrakesToRestAtTheStoppingDistance) {
  agent->SetSpeed(4);
  agent->SetAcceleration(8);
  agent->SetStoppingDistance(1.5f);
  agent->SetDestination(Vec3(0, 0, 10));
  agent->Step(0.25f);
  EXPECT_NEAR(agent->Velocity().z, 2, 1e-4f);  // 8 x 0.25
  agent->Step(0.25f);
  EXPECT_NEAR(agent->Velocity().z, 4, 1e-4f);  // capped at the speed
  float last_speed = 4;
  int steps = 0;
  // The step limit turns an agent that never arrives into a failed assertion instead of an endless
  // loop.
  while (!agent->Arrived() && steps++ < 1000) {
    agent->Step(1.0f / 60);
    // Velocity is zero on arrival, so the last positive value is kept to show how fast the agent
    // was just before.
    if (agent->Velocity().z > 0) last_speed = agent->Velocity().z;
  }
  ASSERT_TRUE(agent->Arrived());
  float z = walker->GetTransform().Position().z;
  EXPECT_NEAR(z, 8.5f, 0.05f);  // at rest near the stopping distance, not past it
  EXPECT_LE(z, 8.5f + 1e-3f);
  EXPECT_LT(last_speed, 0.5f);  // it braked
  EXPECT_EQ(agent->Velocity(), Vec3(0));
}

TEST_F(NavTest, TheFloorFixesTheHeightAndBoundsTheDestination) {
  Plain(100);
  walker->GetTransform().SetPosition(Vec3(0, 7, 0));
  agent->SetFloor(NavFloor{true, -1.86f, true, Vec2(-5, -5), Vec2(5, 5)});
  agent->SetDestination(Vec3(20, 3, -1));
  // x is clamped from 20 to 5, the height comes from the floor, and z = -1 already lies within the
  // bounds.
  EXPECT_EQ(agent->Destination(), Vec3(5, -1.86f, -1));
  // About 5.1 units at speed 100 take a single step, which also brings the walker from height 7 to
  // the floor.
  agent->Step(1.0f);
  EXPECT_EQ(walker->GetTransform().Position(), Vec3(5, -1.86f, -1));
}

TEST_F(NavTest, TurnsTowardsWhereItGoesAtItsAngularSpeed) {
  Plain(1);
  agent->SetAngularSpeed(120);
  agent->SetDestination(Vec3(10, 0, 0));  // facing +z, going +x
  agent->Step(0.25f);
  // 120 degrees a second for 0.25 seconds.
  EXPECT_NEAR(walker->GetTransform().EulerAngles().y, 30, 1e-3f);
  // Four more steps could turn 120 degrees further, to 150, but the turn ends at 90, where the
  // walker faces its goal.
  for (int i = 0; i < 4; ++i) agent->Step(0.25f);
  EXPECT_NEAR(walker->GetTransform().EulerAngles().y, 90, 1e-3f);  // and no further

  agent->SetDestination(Vec3(-10, 0, 0));  // behind: turns the short way round
  agent->Step(0.25f);
  float yaw = walker->GetTransform().EulerAngles().y;
  // The goal is exactly behind, so both ways round are equally long and a turn of 30 from 90 may
  // end at 120 or 60.
  EXPECT_TRUE(std::abs(yaw - 120) < 1e-3f || std::abs(yaw - 60) < 1e-3f) << yaw;
}

TEST_F(NavTest, MovesItsOwnObjectWhateverItsParent) {
  Plain(1);
  Object* stage = rt().CreateObject("stage");
  stage->GetTransform().SetPosition(Vec3(10, 0, 0));
  // Keeping the local position puts the walker at x = 10 in the world. The destination is a world
  // point, so the walk is 2 units along z.
  walker->SetParent(stage, false);
  Object* model = rt().CreateObject("princess", walker);
  agent->SetDestination(Vec3(10, 0, 2));
  agent->Step(1.0f);
  EXPECT_NEAR(walker->GetTransform().LocalPosition().z, 1, 1e-5f);
  EXPECT_NEAR(model->GetTransform().Position().z, 1, 1e-5f);
  EXPECT_NEAR(model->GetTransform().Position().x, 10, 1e-5f);
}

TEST_F(NavTest, StoppedKeepsThePathStopForgetsItAndDisablingStops) {
  Plain(1);
  agent->SetDestination(Vec3(0, 0, 10));
  agent->Step(1.0f);
  // Being stopped holds the walker at 1 with its path intact, so clearing the flag resumes the
  // walk without a new destination.
  agent->SetStopped(true);
  agent->Step(1.0f);
  EXPECT_NEAR(walker->GetTransform().Position().z, 1, 1e-5f);
  EXPECT_EQ(agent->Velocity(), Vec3(0));
  EXPECT_TRUE(agent->HasPath());
  agent->SetStopped(false);
  agent->Step(1.0f);
  EXPECT_NEAR(walker->GetTransform().Position().z, 2, 1e-5f);

  agent->Stop();
  EXPECT_FALSE(agent->HasPath());
  // Without a path the distance reads 0, so 0 alone does not mean that the agent arrived.
  EXPECT_FLOAT_EQ(agent->RemainingDistance(), 0);
  agent->Step(1.0f);
  EXPECT_NEAR(walker->GetTransform().Position().z, 2, 1e-5f);
  agent->SetDestination(Vec3(0, 0, 10));  // walks again
  agent->Step(1.0f);
  EXPECT_NEAR(walker->GetTransform().Position().z, 3, 1e-5f);

  agent->SetEnabled(false);
  // Disabling drops the path as Stop does, and a new destination is refused with false and a
  // logged error.
  EXPECT_FALSE(agent->HasPath());
  EXPECT_FALSE(agent->SetDestination(Vec3(0, 0, 0)));
  EXPECT_TRUE(log().Contains(LogLevel::Error, "NavAgent on walker: SetDestination needs an active and enabled agent"));
}

TEST_F(NavTest, FramesWalkOnGameTime) {
  Plain(3);
  agent->SetDestination(Vec3(0, 0, 100));
  // Sixty frames make one second of game time, so speed 3 covers 3 units. At time scale 0 the
  // frames still run but add no distance.
  Frames(60);
  EXPECT_NEAR(walker->GetTransform().Position().z, 3, 1e-3f);
  clock().SetTimeScale(0);
  Frames(60);
  EXPECT_NEAR(walker->GetTransform().Position().z, 3, 1e-3f);
}

}  // namespace
}  // namespace eng
