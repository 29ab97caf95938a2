/*
 * Checks the physics components through a running scene: tests place colliders and bodies in the
 * runtime, step it by frames or seconds, then compare transforms, velocities, ray hits and log
 * lines with values worked out by hand. The first test instead fills components from JSON by type
 * and field name, through the fixture's reader. Several tests change a collider or body between
 * steps, so where the frame calls stand decides what is being proved.
 */
#include <gtest/gtest.h>

#include "engine/physics/physics_types.h"
#include "engine/physics/spring_joint.h"
#include "engine/testing/engine_test.h"
#include "tests/engine/physics/physics_test_util.h"

namespace eng {
namespace {

using testing::AddBox;
using testing::AddMesh;
using testing::AddSphere;
using testing::ExpectVec;
using testing::MakeObject;

// Both the frame length handed to Frames and the time step in the hand-worked gravity values, so
// the two can't drift apart.
constexpr float kH = 0.02f;

// Answers every object reference with null at once, so no assignment is left waiting after a read.
class NoObjects : public FieldContext {
 public:
  void DeferObject(const std::string&, std::function<void(Object*)> assign) override { assign(nullptr); }
};

class PhysicsScenes : public testing::EngineTest {
 protected:
  // The assertions return from this helper only; the calling test carries on, with the failure
  // recorded.
  void Read(Component* c, const char* field, const char* json) {
    const FieldInfo* f = c->Type().FindField(field);
    ASSERT_TRUE(f) << field;
    NoObjects ctx;
    std::string error;
    ASSERT_TRUE(f->read(*c, nlohmann::json::parse(json), ctx, error)) << field << ": " << error;
  }
};

TEST_F(PhysicsScenes, ComponentsAreMadeByNameWithTheirFields) {
  RegisterPhysicsTypes(rt().Types());
  Object* o = MakeObject(rt(), "crate", {0, 0, 5});
  {
    Runtime::ConstructionScope scope(rt());  // as a scene file: fields before hooks
    Component* box = o->AddComponent("BoxCollider");
    ASSERT_TRUE(box);
    Read(box, "center", "[0, 0, -1]");
    Read(box, "size", "[2, 2, 2]");
    Read(box, "isTrigger", "true");
    Component* rb = o->AddComponent("Rigidbody");
    Read(rb, "mass", "3");
    Read(rb, "isKinematic", "true");
    // 14 is 2 + 4 + 8, three flags in one mask, read back below as FreezePosition.
    Read(rb, "constraints", "14");
    Component* joint = o->AddComponent("SpringJoint");
    Read(joint, "spring", "25");
    Read(joint, "anchor", "[0, 1, 0]");
  }
  auto* box = o->GetComponent<BoxCollider>();
  EXPECT_TRUE(box->IsTrigger());
  // Object at z 5 plus centre -1 puts the box at z 4; half its size of 2 brings the near face to
  // 3. The ray hits it although it is a trigger.
  EXPECT_NEAR(PhysicsWorld::Of(rt()).Raycast(Ray({0, 0, 0}, {0, 0, 1}))->distance, 3.0f, 1e-5f);
  auto* rb = o->GetComponent<Rigidbody>();
  EXPECT_EQ(rb->Mass(), 3.0f);
  EXPECT_TRUE(rb->IsKinematic());
  EXPECT_EQ(rb->Constraints(), RigidbodyConstraints::FreezePosition);
  // With no connected body the expected anchor is a world point: object (0, 0, 5) plus anchor (0,
  // 1, 0).
  ExpectVec(o->GetComponent<SpringJoint>()->ConnectedAnchor(), {0, 1, 5});  // configured at creation
  for (const char* name : {"SphereCollider", "CapsuleCollider", "MeshCollider"})
    EXPECT_TRUE(rt().Types().Find(name)) << name;
}

TEST_F(PhysicsScenes, AMovingMeshColliderFallsAsItsHull) {
  AddBox(rt(), "floor", {0, -0.5f, 0}, {10, 1, 10});
  MeshCollider* hollow = AddMesh(rt(), "hollow", {-2, 2, 0}, PrimitiveType::Box);
  hollow->GetObject().AddComponent<Rigidbody>();
  MeshCollider* solid = AddMesh(rt(), "solid", {2, 2, 0}, PrimitiveType::Sphere, true);
  solid->GetObject().AddComponent<Rigidbody>()->SetAngularDrag(5);
  Advance(3.0f);
  // The floor's top is at -0.5 + 0.5 = 0, so a shape reaching 0.5 below its centre rests at 0.5.
  EXPECT_NEAR(hollow->GetTransform().Position().y, 0.5f, 0.03f);
  EXPECT_NEAR(solid->GetTransform().Position().y, 0.5f, 0.03f);
  EXPECT_TRUE(log().Contains(LogLevel::Warning, "collides as its convex hull"));
  // Queries still use the triangles of the hollow one.
  EXPECT_FALSE(PhysicsWorld::Of(rt()).Raycast(Ray(hollow->GetTransform().Position(), {0, 0, 1})));
}

TEST_F(PhysicsScenes, AHollowMeshHeldKinematicFallsAsItsHullOnceLetGo) {
  AddBox(rt(), "floor", {0, -0.5f, 0}, {10, 1, 10});
  MeshCollider* hollow = AddMesh(rt(), "hollow", {0, 2, 0}, PrimitiveType::Box);
  Rigidbody* rb = hollow->GetObject().AddComponent<Rigidbody>();
  rb->SetKinematic(true);
  Frames(5, kH);
  EXPECT_FALSE(log().Contains(LogLevel::Warning, "collides as its convex hull"));  // held: its triangles
  // Nothing but the body's flag changes: the very next step makes the collider's shape again.
  rb->SetKinematic(false);
  Frames(1, kH);
  EXPECT_TRUE(log().Contains(LogLevel::Warning, "collides as its convex hull"));
  Advance(3.0f);
  EXPECT_NEAR(hollow->GetTransform().Position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsScenes, AMeshColliderGivenItsMeshAgainTakesItsObjectAsItIsNow) {
  MeshCollider* floor = AddMesh(rt(), "floor", {0, 0, 0}, PrimitiveType::Box);
  floor->GetTransform().SetLocalScale({10, 1, 10});
  // Kept because the collider is about to lose its mesh and the same one must be given back.
  Mesh* box = floor->SharedMesh();
  Frames(2, kH);
  // Without its mesh it takes no part, while its object moves and grows.
  floor->SetSharedMesh(nullptr);
  Frames(2, kH);
  floor->GetTransform().SetPosition({0, 1, 0});
  floor->GetTransform().SetLocalScale({10, 2, 10});
  const Ray down({0, 5, 0}, {0, -1, 0});
  EXPECT_FALSE(PhysicsWorld::Of(rt()).Raycast(down));
  Frames(2, kH);
  floor->SetSharedMesh(box);
  // No frame runs after the mesh is set, so the query itself must see the new pose.
  std::optional<RaycastHit> hit = PhysicsWorld::Of(rt()).Raycast(down);
  ASSERT_TRUE(hit);
  // Centre 1 plus half of height 2 gives the top, and 5 - 2 = 3. The pose from before the move
  // would give 4.5.
  EXPECT_NEAR(hit->distance, 3.0f, 1e-5f);  // its top at 2
  SphereCollider* ball = AddSphere(rt(), "ball", {0, 4, 0});
  ball->GetObject().AddComponent<Rigidbody>();
  Advance(2.0f);
  EXPECT_NEAR(ball->GetTransform().Position().y, 2.5f, 0.03f);  // resting on the grown floor
}

TEST_F(PhysicsScenes, AKinematicBodyMovedByItsPositionPushesOthers) {
  BoxCollider* paddle = AddBox(rt(), "paddle", {-2, 0, 0});
  paddle->GetObject().AddComponent<Rigidbody>()->SetKinematic(true);
  SphereCollider* ball = AddSphere(rt(), "ball", {0, 0, 0});
  auto* rb = ball->GetObject().AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  // 60 moves of 0.05 take the paddle from -2 to 1, at 0.05 / 0.02 = 2.5 units a second.
  for (int i = 0; i < 60; ++i) {
    paddle->GetTransform().Translate({0.05f, 0, 0}, Space::World);
    Frames(1, kH);
  }
  EXPECT_GT(rb->Velocity().x, 1.0f);
  // Centres of touching shapes are 0.5 + 0.5 = 1 apart; 0.9 leaves room for slight overlap.
  EXPECT_GT(ball->GetTransform().Position().x, paddle->GetTransform().Position().x + 0.9f);
  ExpectVec(paddle->GetTransform().Position(), {1, 0, 0}, 1e-4f);
}

TEST_F(PhysicsScenes, ABodyLetGoFromKinematicStartsAtRest) {
  Rigidbody* rb = AddSphere(rt(), "pot", {0, 5, 0})->GetObject().AddComponent<Rigidbody>();
  Frames(10, kH);
  // Ten steps of gravity give about -1.96, a clear speed for the kinematic switch to discard.
  EXPECT_LT(rb->Velocity().y, -1.0f);
  rb->SetKinematic(true);
  rb->GetTransform().SetPosition({3, 5, 0});
  Frames(10, kH);
  rb->SetKinematic(false);
  Frames(1, kH);
  // One step from rest gives -0.1962; had the earlier fall been kept, it would be near -2.16.
  EXPECT_NEAR(rb->Velocity().y, -9.81f * kH, 1e-5f);
  // The position already moves in the first step, by the new velocity times the step: 0.1962 *
  // 0.02 is about 0.0039.
  ExpectVec(rb->GetTransform().Position(), {3, 5 - 9.81f * kH * kH, 0}, 1e-5f);
}

TEST_F(PhysicsScenes, ABodyDestroyedLeavesItsCollidersStanding) {
  // As a prop that is handed over: its body goes, its collider stays with the object.
  SphereCollider* prop = AddSphere(rt(), "prop", {0, 5, 0});
  auto* rb = prop->GetObject().AddComponent<Rigidbody>();
  Rigidbody* other = AddSphere(rt(), "other", {3, 5, 0})->GetObject().AddComponent<Rigidbody>();
  other->SetUseGravity(false);
  auto* joint = other->GetObject().AddComponent<SpringJoint>();
  joint->SetConnectedBody(rb);
  Frames(5, kH);
  rt().Destroy(rb);
  Frames(1, kH);
  // Taken a frame after the destroy, so the body is gone and the height can be compared exactly
  // later.
  const float y = prop->GetTransform().Position().y;
  const Vec3 drift = other->Velocity();  // from the pull before
  Frames(20, kH);
  EXPECT_EQ(prop->GetTransform().Position().y, y);
  EXPECT_EQ(prop->AttachedRigidbody(), nullptr);
  EXPECT_TRUE(PhysicsWorld::Of(rt()).Raycast(Ray({0, y, -5}, {0, 0, 1})));
  // The joint whose connected body went does nothing.
  EXPECT_EQ(joint->ConnectedBody(), nullptr);
  // With gravity off, a joint still pulling would change this velocity over the 20 frames.
  ExpectVec(other->Velocity(), drift, 1e-6f);
}

}  // namespace
}  // namespace eng
