/*
 * Checks spring joints and physics materials by running the simulation and comparing where bodies
 * end up with values worked out by hand. The joint tests build small balls, tie them with springs
 * and step long enough for drag and damping to settle them. The material tests first check the
 * combining rules as plain arithmetic, then measure a bounce and a slide with and without a
 * material.
 */
#include <gtest/gtest.h>

#include "engine/physics/physics_material.h"
#include "engine/physics/spring_joint.h"
#include "engine/testing/engine_test.h"
#include "tests/engine/physics/physics_test_util.h"

namespace eng {
namespace {

using testing::AddBox;
using testing::AddSphere;
using testing::ExpectVec;
using testing::MakeObject;

constexpr float kH = 0.02f;

class Joints : public testing::EngineTest {
 protected:
  // Gravity is off unless asked for, so that the spring is the only pull in most tests.
  Rigidbody* Ball(const char* name, Vec3 at, bool gravity = false) {
    SphereCollider* c = AddSphere(rt(), name, at, 0.1f);
    auto* rb = c->GetObject().AddComponent<Rigidbody>();
    rb->SetUseGravity(gravity);
    return rb;
  }
  // With both distances at zero there is no slack, so the spring pulls as soon as the ball leaves
  // its anchor.
  SpringJoint* Spring(Rigidbody* on, Rigidbody* to, float spring, float damper) {
    auto* j = on->GetObject().AddComponent<SpringJoint>();
    j->damper = damper;
    j->min_distance = 0;
    j->max_distance = 0;
    j->spring = spring;
    j->SetConnectedBody(to);
    return j;
  }
};

TEST_F(Joints, ASpringRestsWhereItWasMadeAndReturnsThere) {
  // As the jelly's rim points: each tied to a kinematic centre, in the place it was made.
  Rigidbody* centre = Ball("centre", {0, 0, 0});
  centre->SetKinematic(true);
  Rigidbody* rim = Ball("rim", {1, 0, 0});
  rim->SetDrag(1);  // the spring damps along its line only; drag settles the rest
  // Without contacts between the two, only the spring and the drag shape the motion.
  PhysicsWorld::Of(rt()).IgnoreCollision(rim->GetObject().GetComponent<Collider>(),
                                         centre->GetObject().GetComponent<Collider>());
  SpringJoint* j = Spring(rim, centre, 10, 1);
  // The anchor is the place of the rim as seen from the centre, so the spring starts unstretched.
  ExpectVec(j->ConnectedAnchor(), {1, 0, 0});
  ExpectVec(j->WorldConnectedAnchor(), {1, 0, 0});
  Frames(50, kH);
  ExpectVec(rim->GetTransform().Position(), {1, 0, 0}, 1e-5f);  // at rest from the start
  // Pulled away, it swings back to the same place; the connected anchor moves with the centre.
  rim->GetTransform().SetPosition({1.5f, 0.3f, 0});
  Frames(10, kH);
  EXPECT_LT(rim->GetTransform().Position().x, 1.5f);
  Frames(1500, kH);
  ExpectVec(rim->GetTransform().Position(), {1, 0, 0}, 1e-3f);
  centre->GetTransform().SetPosition({0, 2, 0});
  Frames(1500, kH);
  // The anchor keeps its offset: centre (0, 2, 0) plus (1, 0, 0).
  ExpectVec(rim->GetTransform().Position(), {1, 2, 0}, 1e-3f);
}

TEST_F(Joints, UnderGravityASpringToTheWorldSagsByWeightOverStiffness) {
  Rigidbody* weight = Ball("weight", {0, 5, 0}, true);
  weight->SetDrag(1);
  auto* j = weight->GetObject().AddComponent<SpringJoint>();
  j->spring = 50;
  j->damper = 5;
  ExpectVec(j->WorldConnectedAnchor(), {0, 5, 0});  // no body: a point in the world
  Frames(2000, kH);
  // At rest the spring force equals the weight: for a mass of 1 the sag is 9.81 / 50, about 0.196,
  // so y is near 4.804.
  EXPECT_NEAR(weight->GetTransform().Position().y, 5 - 9.81f / 50, 2e-3f);
}

TEST_F(Joints, MinimumAndMaximumDistancesLeaveASlackBand) {
  // Within the band nothing pulls; below it the weight hangs like on a rope.
  Rigidbody* a = Ball("a", {0, 0, 0});
  a->SetDrag(1);
  auto* j = a->GetObject().AddComponent<SpringJoint>();
  j->min_distance = 0.5f;
  j->max_distance = 1;
  j->spring = 100;
  j->damper = 5;
  // Moved only after the joint was made, so the anchor stays at the origin and 0.75 falls between
  // 0.5 and 1.
  a->GetTransform().SetPosition({0, -0.75f, 0});
  Frames(50, kH);
  ExpectVec(a->GetTransform().Position(), {0, -0.75f, 0}, 1e-6f);
  a->SetUseGravity(true);
  Frames(1000, kH);
  // Stretch counts from the maximum distance, not from the anchor: 1 + 9.81 / 100 gives about
  // -1.098.
  EXPECT_NEAR(a->GetTransform().Position().y, -1 - 9.81f / 100, 1e-3f);
  // Nearer than the minimum it is pushed out to it.
  a->SetUseGravity(false);
  a->GetTransform().SetPosition({0, -0.2f, 0});
  Frames(1000, kH);
  // The push may carry it on into the band, where nothing pulls it back, so any place within the
  // band will do.
  EXPECT_LE(a->GetTransform().Position().y, -0.5f);
  EXPECT_GE(a->GetTransform().Position().y, -1.0f);
}

TEST_F(Joints, AJointWithoutABodyReports) {
  Object* o = MakeObject(rt(), "loose", {0, 0, 0});
  o->AddComponent<SpringJoint>();
  EXPECT_TRUE(log().Contains(LogLevel::Error, "SpringJoint needs a Rigidbody"));
  // The scene must still step with the joint left without a body.
  Frames(2, kH);
}

TEST(PhysicsMaterials, ValuesCombineByTheModeOfHigherPriority) {
  EXPECT_EQ(CombinePhysics(0.2f, 0.6f, PhysicsCombine::Average), 0.4f);
  EXPECT_EQ(CombinePhysics(0.2f, 0.6f, PhysicsCombine::Minimum), 0.2f);
  EXPECT_NEAR(CombinePhysics(0.2f, 0.6f, PhysicsCombine::Multiply), 0.12f, 1e-7f);
  EXPECT_EQ(CombinePhysics(0.2f, 0.6f, PhysicsCombine::Maximum), 0.6f);
  using C = PhysicsCombine;
  // Listed by rising priority, so the later of two modes wins whichever side it is on: Average
  // with Multiply gives Multiply.
  const C order[] = {C::Average, C::Minimum, C::Multiply, C::Maximum};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(CombineModeOf(order[i], order[j]), order[std::max(i, j)]);

  testing::EngineHarness h;
  PhysicsMaterial* slick = PhysicsMaterial::Create(h.rt(), "anti-shake");
  slick->dynamic_friction = slick->static_friction = slick->bounciness = 0;
  slick->friction_combine = slick->bounce_combine = PhysicsCombine::Minimum;
  PhysicsMaterial* rubber = PhysicsMaterial::Create(h.rt(), "rubber");
  rubber->bounciness = 0.9f;
  rubber->bounce_combine = PhysicsCombine::Maximum;
  EXPECT_EQ(PhysicsMaterial::CombinedFriction(nullptr, nullptr), 0.6f);
  // The minimum mode of one side is enough: the smaller of 0 and 0.6 is 0, where an average would
  // give 0.3.
  EXPECT_EQ(PhysicsMaterial::CombinedFriction(slick, nullptr), 0.0f);
  EXPECT_EQ(PhysicsMaterial::CombinedBounciness(rubber, nullptr), 0.9f);
  EXPECT_EQ(PhysicsMaterial::CombinedBounciness(rubber, slick), 0.9f);  // maximum outranks minimum
}

class Materials : public testing::EngineTest {
 protected:
  // Returns the highest point of the ball's centre after landing. Measuring starts at 0.9 s so
  // that the drop height of 2.5 is not taken for a bounce, and the 1.2 s that follow take in the
  // first peak.
  float BounceHeight(PhysicsMaterial* ball_material) {
    AddBox(rt(), "floor", {0, -0.5f, 0}, {10, 1, 10});
    SphereCollider* ball = AddSphere(rt(), "ball", {0, 2.5f, 0});
    ball->SetSharedMaterial(ball_material);
    ball->GetObject().AddComponent<Rigidbody>();
    Advance(0.9f);  // it lands after about 0.64 s
    float top = 0;
    for (int i = 0; i < 60; ++i) {
      Frames(1, kH);
      top = std::max(top, ball->GetTransform().Position().y);
    }
    return top;
  }
  // Returns how far a box pushed at 3 units a second gets in 2 s. The ten frames before the push
  // let it settle on the floor.
  float SlideDistance(PhysicsMaterial* material) {
    AddBox(rt(), "floor", {0, -0.5f, 0}, {100, 1, 100});
    BoxCollider* box = AddBox(rt(), "box", {0, 0.5f, 0});
    box->SetSharedMaterial(material);
    auto* rb = box->GetObject().AddComponent<Rigidbody>();
    Frames(10, kH);
    rb->SetVelocity({3, 0, 0});
    Frames(100, kH);
    return box->GetTransform().Position().x;
  }
};

TEST_F(Materials, BouncinessAndFrictionTakeEffect) {
  PhysicsMaterial* rubber = PhysicsMaterial::Create(rt(), "rubber");
  rubber->bounciness = 0.9f;
  rubber->bounce_combine = PhysicsCombine::Maximum;
  const float bouncy = BounceHeight(rubber);
  // Each helper adds its own floor and body, so the engine is restarted between measurements.
  Restart();
  const float dull = BounceHeight(nullptr);
  EXPECT_GT(bouncy, 1.2f);
  // A ball lying on the floor has its centre near 0.5, so this allows hardly any bounce.
  EXPECT_LT(dull, 0.6f);

  Restart();
  PhysicsMaterial* ice = PhysicsMaterial::Create(rt(), "ice");
  ice->dynamic_friction = ice->static_friction = 0;
  ice->friction_combine = PhysicsCombine::Minimum;
  const float slid = SlideDistance(ice);
  Restart();
  const float rubbed = SlideDistance(nullptr);
  // Without friction the speed holds: 3 x 100 x 0.02 = 6.
  EXPECT_NEAR(slid, 3.0f * 100 * kH, 0.1f);
  // With the default friction of 0.6 the box stops after about 9 / (2 x 0.6 x 9.81), or 0.76.
  EXPECT_LT(rubbed, 1.5f);
}

}  // namespace
}  // namespace eng
