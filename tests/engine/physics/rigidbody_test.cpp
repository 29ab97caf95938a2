/*
 * Checks how a rigid body's velocity and position follow from forces, torques, drag, gravity,
 * constraints and contacts. A typical test makes a body without gravity, applies one influence,
 * runs a known number of fixed steps and compares the result with the formula. Within a step the
 * forces are added first, then drag divides the velocity, and the position moves by the velocity
 * that results. Calls that add a force take effect in the next step and last for that step alone.
 * The resting tests run for seconds instead and allow wider tolerances for the contacts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/testing/engine_test.h"
#include "tests/engine/physics/physics_test_util.h"

namespace eng {
namespace {

using testing::ExpectVec;
using testing::MakeObject;

// Used both as the frame time and in the expected values, so one frame has to run exactly one
// fixed step.
constexpr float kH = 0.02f;  // the default fixed step

// Restart is used inside loops to give every case a body at rest, so bodies must be made again
// after it.
class Bodies : public testing::EngineTest {
 protected:
  // A unit box of mass 2 at `position`, free of gravity and drag unless the test adds them.
  Rigidbody* FreeBody(Vec3 position = Vec3(0.0f)) {
    // The unit box gives the body an inertia that is easy to work out by hand. Angular drag is
    // switched off explicitly, since a nonzero value would spoil the exact spins the tests expect.
    Object* o = MakeObject(rt(), "body", position);
    o->AddComponent<BoxCollider>();
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetMass(2);
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0);
    return rb;
  }
  // Runs n frames of one fixed step each.
  void Step(int n = 1) { Frames(n, kH); }
};

struct ForceCase {
  const char* name;
  ForceMode mode;
  Vec3 expect_velocity;  // after one step from rest, for a force (4, 0, 0) on mass 2
};

// Force and acceleration are spread over the step and carry the factor kH, while impulse and
// velocity change act in full. Force and impulse are divided by the mass: 4 / 2 * 0.02 = 0.04 for
// the force, 2 for the impulse.
TEST_F(Bodies, EachForceModeChangesTheVelocityByItsRule) {
  const ForceCase cases[] = {
      {"force", ForceMode::Force, {4.0f / 2 * kH, 0, 0}},
      {"acceleration", ForceMode::Acceleration, {4.0f * kH, 0, 0}},
      {"impulse", ForceMode::Impulse, {4.0f / 2, 0, 0}},
      {"velocity change", ForceMode::VelocityChange, {4.0f, 0, 0}},
  };
  for (const ForceCase& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Rigidbody* rb = FreeBody();
    rb->AddForce({4, 0, 0}, c.mode);
    // Adding a force changes nothing until a step runs, so the velocity read here is exactly zero.
    EXPECT_EQ(rb->Velocity(), Vec3(0.0f));  // forces wait for the step
    Step();
    ExpectVec(rb->Velocity(), c.expect_velocity, 1e-5f);
    // The body moved by the new velocity over the step.
    ExpectVec(rb->GetTransform().Position(), c.expect_velocity * kH, 1e-5f);
    Step();
    ExpectVec(rb->Velocity(), c.expect_velocity, 1e-5f);  // added once, not kept
  }
}

TEST_F(Bodies, TorquesFollowTheModesWithTheInertiaForForceAndImpulse) {
  // A solid box has m * (a^2 + b^2) / 12 about each axis, which for sides of 1 is m / 6, here 1/3.
  const float inertia = 2.0f / 6.0f;  // unit cube, mass 2
  // With a torque of 1 the impulse spins the body at 3 and the force at 3 * 0.02 = 0.06. The other
  // two modes leave the inertia out.
  const std::pair<ForceMode, float> cases[] = {{ForceMode::Force, 1 / inertia * kH},
                                               {ForceMode::Acceleration, kH},
                                               {ForceMode::Impulse, 1 / inertia},
                                               {ForceMode::VelocityChange, 1}};
  for (const auto& [mode, spin] : cases) {
    Restart();
    Rigidbody* rb = FreeBody();
    ExpectVec(rb->InertiaTensor(), Vec3(inertia), 1e-5f);
    rb->AddTorque({0, 1, 0}, mode);
    Step();
    ExpectVec(rb->AngularVelocity(), {0, spin, 0}, 1e-4f);
  }
}

TEST_F(Bodies, AnImpulseAtAPositionAlsoTurnsTheBody) {
  Rigidbody* rb = FreeBody({3, 0, 0});
  // The push is applied one unit along x from the centre of mass, so it gives both a velocity of 4
  // / 2 = 2 and a spin.
  rb->AddForceAtPosition({0, 0, 4}, {4, 0, 0}, ForceMode::Impulse);
  Step();
  ExpectVec(rb->Velocity(), {0, 0, 2}, 1e-5f);
  // (1, 0, 0) x (0, 0, 4) = (0, -4, 0), over the inertia 2 / 6.
  ExpectVec(rb->AngularVelocity(), {0, -12, 0}, 1e-3f);
  // At the centre of mass the spin adds nothing, so the point moves with the body's plain
  // velocity.
  ExpectVec(rb->PointVelocity(rb->WorldCenterOfMass()), {0, 0, 2}, 1e-5f);
}

TEST_F(Bodies, RelativeForcesAreInTheBodysOwnAxes) {
  Rigidbody* rb = FreeBody();
  rb->GetTransform().SetEulerAngles({0, 90, 0});
  // Taken before the step, because the torque turns the body about this same axis and the expected
  // values refer to the pose at the time of the calls.
  const Vec3 forward = rb->GetTransform().TransformDirection({0, 0, 1});
  rb->AddRelativeForce({0, 0, 3}, ForceMode::VelocityChange);
  rb->AddRelativeTorque({0, 0, 1}, ForceMode::VelocityChange);
  Step();
  ExpectVec(rb->Velocity(), forward * 3.0f, 1e-5f);
  ExpectVec(rb->AngularVelocity(), forward, 1e-5f);
}

// Drag divides by 1 + drag * step and does not multiply by 1 - drag * step: 10 / 1.04 is about
// 9.615, where the other form would give 9.6.
TEST_F(Bodies, DragDividesTheVelocityEachStep) {
  Rigidbody* rb = FreeBody();
  rb->SetDrag(2);
  rb->SetAngularDrag(0.5f);
  rb->SetVelocity({10, 0, 0});
  rb->SetAngularVelocity({0, 3, 0});
  Step();
  EXPECT_NEAR(rb->Velocity().x, 10.0f / (1 + 2 * kH), 1e-5f);
  EXPECT_NEAR(rb->AngularVelocity().y, 3.0f / (1 + 0.5f * kH), 1e-5f);
  // The position moves by the velocity after drag, so the factor appears here as well.
  EXPECT_NEAR(rb->GetTransform().Position().x, 10.0f / (1 + 2 * kH) * kH, 1e-5f);
  Step(9);
  // Ten steps in all, one above and nine here, so the divisor is raised to the tenth power.
  EXPECT_NEAR(rb->Velocity().x, 10.0f / std::pow(1 + 2 * kH, 10.0f), 1e-4f);
  // Forces of the step are taken before the drag.
  rb->SetVelocity({0, 0, 0});
  // The fresh velocity of 1 is already divided by 1.04 in the step that adds it.
  rb->AddForce({1, 0, 0}, ForceMode::VelocityChange);
  Step();
  EXPECT_NEAR(rb->Velocity().x, 1.0f / (1 + 2 * kH), 1e-5f);
}

// The four bodies stand 5 apart, too far to touch, so one step can check them all.
TEST_F(Bodies, GravityKinematicAndConstraints) {
  Rigidbody* falling = FreeBody({0, 0, 0});
  falling->SetUseGravity(true);
  Rigidbody* floating = FreeBody({5, 0, 0});
  Rigidbody* kinematic = FreeBody({10, 0, 0});
  kinematic->SetUseGravity(true);
  kinematic->SetKinematic(true);
  // A kinematic body ignores both this push and its gravity, so its position must not change.
  kinematic->AddForce({100, 0, 0}, ForceMode::VelocityChange);
  Rigidbody* pinned = FreeBody({15, 0, 0});
  pinned->SetUseGravity(true);
  // With y frozen gravity has no effect on this body, while the push along x still moves it.
  // Freezing the rotation cancels the torque on all three axes.
  pinned->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
  pinned->AddForce({1, 0, 0}, ForceMode::VelocityChange);
  pinned->AddTorque({1, 1, 1}, ForceMode::VelocityChange);
  Step();
  ExpectVec(falling->Velocity(), {0, -9.81f * kH, 0}, 1e-5f);
  ExpectVec(floating->GetTransform().Position(), {5, 0, 0});
  ExpectVec(kinematic->GetTransform().Position(), {10, 0, 0});
  ExpectVec(pinned->Velocity(), {1, 0, 0}, 1e-5f);
  ExpectVec(pinned->AngularVelocity(), {0, 0, 0});
  ExpectVec(pinned->GetTransform().Position(), {15 + kH, 0, 0}, 1e-5f);
  PhysicsWorld::Of(rt()).SetGravity({0, 0, 0});
  // The body is already falling. With gravity at zero it must keep this speed, neither gaining nor
  // losing any.
  const Vec3 v = falling->Velocity();
  Step();
  ExpectVec(falling->Velocity(), v, 1e-6f);
}

TEST_F(Bodies, TheCentreOfMassFollowsTheCollidersUnlessSet) {
  Rigidbody* rb = FreeBody({1, 2, 3});
  // Moving the collider moves the centre of mass with it, because none has been set by hand yet.
  rb->GetObject().GetComponent<BoxCollider>()->SetCenter({0, 1, 0});
  ExpectVec(rb->CenterOfMass(), {0, 1, 0});
  rb->GetTransform().SetEulerAngles({0, 0, 90});
  ExpectVec(rb->WorldCenterOfMass(), rb->GetTransform().TransformPoint({0, 1, 0}));
  rb->SetCenterOfMass({0.5f, 0, 0});
  ExpectVec(rb->CenterOfMass(), {0.5f, 0, 0});
  // Gives up the value set by hand, and the centre comes from the collider again.
  rb->ResetCenterOfMass();
  ExpectVec(rb->CenterOfMass(), {0, 1, 0});
  // A body turns about its centre of mass and keeps it where it is.
  rb->SetAngularVelocity({0, 0, 3});
  const Vec3 com = rb->WorldCenterOfMass();
  Step(10);
  ExpectVec(rb->WorldCenterOfMass(), com, 1e-4f);
  // The object's origin lies one unit from the centre of mass and circles it: 3 * 0.2 s = 0.6
  // radians moves it by about 0.59, well above the bound.
  EXPECT_GT(glm::length(rb->GetTransform().Position() - Vec3(1, 2, 3)), 0.1f);
}

TEST_F(Bodies, ABallComesToRestOnTheFloor) {
  // One unit thick with its centre at -0.5, so its top is at y 0 and a resting shape's centre
  // height is its half size.
  testing::AddBox(rt(), "floor", {0, -0.5f, 0}, {20, 1, 20});
  Object* ball = MakeObject(rt(), "ball", {0, 2, 0});
  ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
  ball->AddComponent<Rigidbody>();
  // The fall of 1.5 takes about 0.55 s, which leaves the rest of the time for the ball to settle.
  Advance(3.0f);
  EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.02f);
  EXPECT_NEAR(ball->GetComponent<Rigidbody>()->Velocity().y, 0.0f, 0.05f);
}

TEST_F(Bodies, ABodyCarriesTheCollidersOfItsChildren) {
  testing::AddBox(rt(), "floor", {0, -0.5f, 0}, {20, 1, 20});
  Object* body = MakeObject(rt(), "body", {0, 3, 0});
  // The body's own object has no collider. The two boxes of its children give it its shape, and it
  // must carry them along.
  auto* rb = body->AddComponent<Rigidbody>();
  MakeObject(rt(), "left", {-1, 3, 0}, body)->AddComponent<BoxCollider>();
  MakeObject(rt(), "right", {1, 3, 0}, body)->AddComponent<BoxCollider>();
  // The boxes lie at equal distances on either side, so their common centre falls on the body's
  // origin.
  ExpectVec(rb->CenterOfMass(), {0, 0, 0});
  Advance(3.0f);
  // Both children rest on the floor, moved with the body.
  EXPECT_NEAR(rt().Find("left")->GetTransform().Position().y, 0.5f, 0.03f);
  EXPECT_NEAR(rt().Find("right")->GetTransform().Position().y, 0.5f, 0.03f);
  // The gap between the children stays at 2, which shows that they moved as one rigid shape and
  // not separately.
  EXPECT_NEAR(rt().Find("right")->GetTransform().Position().x - rt().Find("left")->GetTransform().Position().x, 2.0f,
              1e-3f);
  // A kinematic body stays where the game puts it.
  rb->SetKinematic(true);
  body->GetTransform().SetPosition({0, 5, 0});
  // The body floats above the floor after being placed, so any gravity or leftover velocity would
  // show within these steps.
  Frames(5, kH);
  ExpectVec(body->GetTransform().Position(), {0, 5, 0});
}

TEST_F(Bodies, BadSettingsAreReported) {
  Rigidbody* rb = FreeBody();
  rb->SetMass(0);
  rb->SetDrag(-1);
  // A mass of zero is not taken over: the mass stays positive, while a negative drag reads back as
  // 0. Each of the two calls logs one warning.
  EXPECT_GT(rb->Mass(), 0.0f);
  EXPECT_EQ(rb->Drag(), 0.0f);
  EXPECT_EQ(log().Count(LogLevel::Warning), 2u);
}

}  // namespace
}  // namespace eng
