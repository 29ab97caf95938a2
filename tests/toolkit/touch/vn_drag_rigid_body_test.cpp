// Dragging a physics body with a finger: the held settings, the pull onto the finger's ray at
// the grab depth, one owning finger, presses that miss, dropping the hold, the delayed enable.

#include "toolkit/touch/vn_drag_rigid_body.h"

#include <gtest/gtest.h>

#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_camera.h"
#include "engine/wiring/engine_modules.h"
#include "tests/toolkit/toolkit_fixture.h"

namespace {

using eng::Vec2;
using eng::Vec3;

// Sets up a box with a rigid body in front of the main camera and drags it with simulated fingers
// through real physics steps. A press that hits the box starts a hold, which swaps in the held
// settings, pulls the body towards the finger's ray and ends on release or RemoveFoucs. The tests
// read the body's settings and position, the drag's touch and target points, and a string of begin
// and end events.
class DragRigidBodyTest : public toolkit_test::ToolkitTest {
 protected:
  DragRigidBodyTest() {
    eng::RegisterPhysicsTypes(rt().Types());
    eng::ConnectEngineModules(rt());  // toolkit touches reach physics colliders
    eng::PhysicsWorld::Of(rt()).SetGravity({0, -10, 0});
    auto* events = main_camera->GetObject().AddComponent<eng::UiCamera>();
    // World events make this camera send touches to physics colliders, which is how a press
    // reaches the box.
    events->event_type = eng::UiEventType::World;
    box = rt().CreateObject("cake");
    box->GetTransform().SetPosition({0, 0, 0});
    box->AddComponent<eng::BoxCollider>()->SetSize({1, 1, 1});
    body = box->AddComponent<eng::Rigidbody>();
    // These two values differ from the held ones, 10 and 3, so a test can tell whether the body
    // got its own settings back.
    body->SetDrag(0.5f);
    body->SetAngularDrag(0.25f);
    drag = box->AddComponent<VnDragRigidBody>();
    drag->OnTouchBegin.Add([this](VnDragRigidBody*) { events_seen += "begin "; });
    drag->OnTouchEnd.Add([this](VnDragRigidBody*) { events_seen += "end "; });
  }
  Vec2 Centre() const { return Vec2(512, 384); }
  // Where the finger's ray meets the depth of the box centre (10 from the camera).
  Vec3 UnderFinger(Vec2 screen) const {
    const eng::Ray r = main_camera->ScreenPointToRay(screen);
    const Vec3 c = main_camera->GetTransform().Position();
    // Dividing by the z part stretches the ray to a depth of exactly 10. With a z part of 0.8 the
    // length is 12.5, and 12.5 x 0.8 = 10.
    return c + r.direction * (10.0f / r.direction.z);
  }

  eng::Object* box = nullptr;
  eng::Rigidbody* body = nullptr;
  VnDragRigidBody* drag = nullptr;
  std::string events_seen;
};

TEST_F(DragRigidBodyTest, HoldPullsTheCentreUnderTheFingerAndReleaseGivesTheBodyBack) {
  in().PressTouch(1, Centre());
  Frames(1);
  ASSERT_TRUE(drag->IsDragging());
  EXPECT_EQ(events_seen, "begin ");
  EXPECT_FLOAT_EQ(body->Drag(), 10);
  EXPECT_FLOAT_EQ(body->AngularDrag(), 3);
  EXPECT_FALSE(body->UseGravity());
  // The grab lies on the finger's plane at the centre's depth.
  EXPECT_NEAR(drag->TouchPointWorld().z, 0.0f, 1e-4f);
  const Vec2 to(612, 434);
  in().MoveTouch(1, to);
  // The body is pulled through physics and not set in place, so it gets three seconds to settle.
  Advance(3);
  const Vec3 goal = UnderFinger(to);
  const Vec3 p = body->WorldCenterOfMass();
  EXPECT_NEAR(p.x, goal.x, 0.05f);
  EXPECT_NEAR(p.y, goal.y, 0.05f);  // no gravity while held
  EXPECT_NEAR(p.z, 0.0f, 0.05f);
  EXPECT_NEAR(drag->TargetPointWorld().x, goal.x, 1e-3f);

  in().ReleaseTouch(1);
  Frames(1);
  EXPECT_FALSE(drag->IsDragging());
  EXPECT_EQ(events_seen, "begin end ");
  EXPECT_FLOAT_EQ(body->Drag(), 0.5f);
  EXPECT_FLOAT_EQ(body->AngularDrag(), 0.25f);
  EXPECT_TRUE(body->UseGravity());
  const float y = body->WorldCenterOfMass().y;
  Advance(0.5f);
  // Half a second of free fall at 10 gives about 1.25 before drag, so a drop of 0.3 is a loose
  // bound.
  EXPECT_LT(body->WorldCenterOfMass().y, y - 0.3f);  // it falls again
}

TEST_F(DragRigidBodyTest, MoveScaleKeepsTheTargetAtThePressHeight) {
  // The zero drops the finger's vertical movement from the target, while x and z follow in full.
  drag->MoveScale = Vec3(1, 0, 1);
  in().PressTouch(1, Centre());
  Frames(1);
  in().MoveTouch(1, Vec2(600, 600));
  Frames(3);
  EXPECT_NEAR(drag->TargetPointWorld().y, drag->TouchPointWorld().y, 1e-5f);
  EXPECT_GT(drag->TargetPointWorld().x, 0.5f);
}

TEST_F(DragRigidBodyTest, OnlyTheOwningFingerMovesTheTarget) {
  in().PressTouch(1, Centre());
  Frames(1);
  // This press lands on the box as well, so it is the existing hold, not a miss, that keeps finger
  // 1 the owner.
  in().PressTouch(2, Vec2(520, 390));
  Frames(1);
  EXPECT_EQ(drag->CurrentTouchID(), 1);
  in().MoveTouch(2, Vec2(900, 700));
  Frames(2);
  EXPECT_NEAR(drag->TargetPointWorld().x, 0.0f, 1e-3f);
  in().ReleaseTouch(2);
  Frames(1);
  EXPECT_TRUE(drag->IsDragging());  // the other finger's release is not ours
  EXPECT_EQ(events_seen, "begin ");
}

TEST_F(DragRigidBodyTest, APressWhoseRayMeetsAnotherColliderFirstDoesNotHold) {
  // A pane in front that the toolkit does not touch (another layer) but the hit test sees.
  eng::Object* pane = rt().CreateObject("glass");
  pane->SetLayer(9);
  pane->GetTransform().SetPosition({0, 0, -2});
  pane->AddComponent<eng::BoxCollider>()->SetSize({3, 3, 0.1f});
  // The pane's layer is taken out of the event mask, so the touch still goes to the box. The
  // drag's own ray test then meets the pane at z = -2 before the box and refuses the hold.
  main_camera->GetObject().GetComponent<eng::UiCamera>()->event_mask = ~(1 << 9);
  in().PressTouch(1, Centre());
  Frames(1);
  EXPECT_FALSE(drag->IsDragging());
  EXPECT_EQ(events_seen, "");
  EXPECT_FLOAT_EQ(body->Drag(), 0.5f);
}

TEST_F(DragRigidBodyTest, RemoveFoucsRestoresWithoutAnEventAndTheTouchGoesElsewhere) {
  drag->IsOpenAntiShake = true;
  in().PressTouch(1, Centre());
  Frames(1);
  auto* collider = box->GetComponent<eng::Collider>();
  // The hold puts the shared frictionless material on the collider; the collider had none before,
  // so dropping the hold has to bring back null.
  EXPECT_EQ(collider->SharedMaterial(), VnDragRigidBody::AntiShakeMaterial(rt()));
  EXPECT_FLOAT_EQ(collider->SharedMaterial()->dynamic_friction, 0);
  drag->RemoveFoucs();
  EXPECT_FALSE(drag->IsDragging());
  EXPECT_EQ(collider->SharedMaterial(), nullptr);
  EXPECT_FLOAT_EQ(body->Drag(), 0.5f);
  // The finger lifts after the hold was dropped, so its release must not raise an end event.
  in().ReleaseTouch(1);
  Frames(1);
  EXPECT_EQ(events_seen, "begin ");
}

TEST_F(DragRigidBodyTest, DelayEnableSwitchesThePullOnAfterItsTime) {
  drag->SetEnabled(false);
  auto* delay = box->AddComponent<DelayEnable>();
  delay->time = 2;
  // The first wait stops just short of the 2 seconds and the second takes the total to 2.1.
  Advance(1.9f);
  EXPECT_FALSE(drag->Enabled());
  Advance(0.2f);
  EXPECT_TRUE(drag->Enabled());
}

}  // namespace
