// Gesture classification by phases and finger counts, the interface bar, and the camera
// move-zoom: pan, pinch about its anchor, the distance clamp, the region limit and misses.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/plane.h"
#include "engine/math/rotation.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_widget.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/touch/gesture_processor.h"
#include "toolkit/touch/vn_camera_move_zoom.h"

namespace {

using eng::Vec2;
using eng::Vec3;

// Feeds simulated touches to a GestureProcessor and records the events it raises as one string,
// with the last position and distance kept beside it. The tests compare that string, so the order
// and the absence of events both count. Pad adds an interface widget for the tests in which a
// finger starts on the interface.
class GestureTest : public toolkit_test::ToolkitTest {
 protected:
  GestureTest() : gestures(rt()) {
    gestures.onSingleTouchBegin.Add([this](Vec2 p) { Note("single-begin", p, 0); });
    gestures.onSingleMoving.Add([this](Vec2 p) { Note("single-move", p, 0); });
    gestures.onSingleTouchEnd.Add([this](Vec2 p) { Note("single-end", p, 0); });
    gestures.onDoubleTouchBegin.Add([this](Vec2 p, float d) { Note("double-begin", p, d); });
    gestures.onDoubleMoving.Add([this](Vec2 p, float d) { Note("double-move", p, d); });
    gestures.onDoubleTouchEnd.Add([this](Vec2 p, float d) { Note("double-end", p, d); });
  }
  void Note(const char* what, Vec2 p, float d) {
    seen += std::string(what) + " ";
    last_pos = p;
    last_dis = d;
  }
  void Step() {
    // The frame has to run first: it delivers the queued presses, moves and releases that Update
    // then classifies.
    Frames(1);
    gestures.Update();
  }
  // A widget with a collider 100 x 100 round screen (812, 384).
  void Pad() {
    auto* w = eng::AddWidget<eng::UiWidget>(&Root(), 0, "Pad");
    w->SetDimensions(100, 100);
    // The screen is 1024 x 768 with the root at its centre, so 300 to the right is 512 + 300 = 812
    // across and 384 up.
    w->GetTransform().SetLocalPosition({300, 0, 0});
    eng::AddWidgetCollider(&w->GetObject());
  }

  GestureProcessor gestures;
  std::string seen;
  Vec2 last_pos{0.0f};
  float last_dis = -1;
};

TEST_F(GestureTest, OneAndTwoFingersAreClassifiedByTheirPhases) {
  in().PressTouch(1, {100, 100});
  Step();
  in().MoveTouch(1, {110, 100});
  Step();
  Step();  // stationary: nothing
  EXPECT_EQ(seen, "single-begin single-move ");
  in().PressTouch(2, {310, 100});
  Step();
  // A double touch reports the midpoint: (110 + 310) / 2 = 210.
  EXPECT_EQ(last_pos, Vec2(210, 100));
  // The distance is a share of the screen, with x divided by the width and y by the height before
  // the length is taken.
  EXPECT_NEAR(last_dis, 200.0f / 1024.0f, 1e-5f);
  in().MoveTouch(2, {310, 400});
  Step();
  EXPECT_NEAR(last_dis, std::hypot(200.0f / 1024.0f, 300.0f / 768.0f), 1e-5f);
  in().ReleaseTouch(1);
  Step();
  // The second finger turns the single touch into a double one without a single-end, and the
  // finger left over does not start a new single touch.
  EXPECT_EQ(seen, "single-begin single-move double-begin double-move double-end ");
  EXPECT_EQ(last_pos, Vec2(310, 400));  // the finger that stays
  EXPECT_EQ(last_dis, 0.0f);
  Step();
  in().PressTouch(3, {0, 0});
  in().PressTouch(4, {5, 5});
  Step();
  in().ReleaseTouch(2);
  in().ReleaseTouch(3);
  in().ReleaseTouch(4);
  // Whatever the extra presses raised is dropped, so only the frame in which all three fingers
  // lift is judged.
  seen.clear();
  Step();  // three fingers: nothing
  EXPECT_EQ(seen, "");
}

TEST_F(GestureTest, AFingerOnTheInterfaceBarsUntilAllLiftAndItsEndIsReported) {
  Pad();
  in().PressTouch(1, {812, 384});
  Step();
  in().MoveTouch(1, {300, 300});
  Step();
  // This finger lands on free ground, yet it is barred too because the first one is still down.
  in().PressTouch(2, {200, 200});
  Step();
  in().MoveTouch(2, {250, 200});
  Step();
  in().ReleaseTouch(2);
  Step();
  EXPECT_EQ(seen, "");
  EXPECT_TRUE(gestures.IsObstacleTouched());
  in().ReleaseTouch(1);
  Step();
  // The end arrives although no begin was reported, so a listener must cope with an end that has
  // no matching begin.
  EXPECT_EQ(seen, "single-end ");
  EXPECT_FALSE(gestures.IsObstacleTouched());
}

TEST_F(GestureTest, WithoutAUiCameraNothingCountsAsTheInterface) {
  Pad();
  // Destroying the UI root takes its camera along, so the press on the pad can no longer be
  // matched to a widget.
  rt().DestroyImmediate(&ui_root->GetObject());
  in().PressTouch(1, {812, 384});
  Step();
  EXPECT_EQ(seen, "single-begin ");
}

// Rig puts the camera above the ground with a fresh move-zoom component, and Ground gives the
// world point under a screen position by meeting the plane y = 0. The tests use Ground to work out
// what a finger movement should do to the camera.
class MoveZoomTest : public toolkit_test::ToolkitTest {
 protected:
  // A camera 30 above the ground looking straight down (+y up; screen up is world +z).
  VnCameraMoveZoom* Rig(float height = 30, float smooth = 0) {
    eng::Object& cam = main_camera->GetObject();
    cam.GetTransform().SetPosition({0, height, 0});
    cam.GetTransform().SetRotation(eng::QuatFromEuler({90, 0, 0}));
    auto* mz = cam.AddComponent<VnCameraMoveZoom>();
    // With a smoothness of 0 the camera reaches its destination within the frame, which lets the
    // tests compare positions directly; the clamp test passes 1 to watch the gradual approach.
    mz->MoveSmoothness = smooth;
    return mz;
  }
  Vec3 Ground(Vec2 screen) const {
    const eng::Ray r = main_camera->ScreenPointToRay(screen);
    float enter = 0;
    eng::Plane(Vec3(0, 1, 0), 0).Raycast(r, enter);
    return r.GetPoint(enter);
  }
};

TEST_F(MoveZoomTest, TheDistanceToTheGroundIsClampedAtStart) {
  // The distance is kept between 10 and 50: 80 comes down to 50, 4 goes up to 10 and 30 is left
  // alone.
  struct Case { float from, dest; } cases[] = {{80, 50}, {4, 10}, {30, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    VnCameraMoveZoom* mz = Rig(c.from, 1);
    Frames(1);
    EXPECT_NEAR(mz->DestPosition().y, c.dest, 1e-3f);
    const float before = main_camera->GetTransform().Position().y;
    Frames(1);
    // Each frame covers frame time x smoothness of the remaining way.
    EXPECT_NEAR(main_camera->GetTransform().Position().y, before + (c.dest - before) * eng::testing::kFrame, 1e-3f);
    // The component is removed so that the next case starts with a new one on the same camera.
    rt().DestroyImmediate(mz);
  }
}

TEST_F(MoveZoomTest, PanMakesTheGroundFollowTheFingerScaledByMoveRatio) {
  for (float ratio : {-1.0f, -2.0f}) {
    SCOPED_TRACE(ratio);
    VnCameraMoveZoom* mz = Rig();
    mz->MoveRatio = ratio;
    Frames(1);
    const Vec3 moved = Ground({700, 450}) - Ground({600, 400});
    in().PressTouch(1, {600, 400});
    Frames(1);
    in().MoveTouch(1, {700, 450});
    Frames(1);
    ASSERT_GT(moved.x, 1.0f);
    // At a ratio of -1 the camera moves against the finger by the same ground distance, which
    // keeps the grabbed point under it; -2 moves it twice as far.
    EXPECT_NEAR(main_camera->GetTransform().Position().x, moved.x * ratio, 1e-3f);
    EXPECT_NEAR(main_camera->GetTransform().Position().z, moved.z * ratio, 1e-3f);
    in().ReleaseTouch(1);
    Frames(1);
    rt().DestroyImmediate(mz);
    main_camera->GetTransform().SetPosition({0, 30, 0});
  }
}

TEST_F(MoveZoomTest, PinchMovesAlongTheViewAndKeepsItsAnchor) {
  VnCameraMoveZoom* mz = Rig();
  float zoomed = -1;
  mz->OnZoom.Add([&](VnCameraMoveZoom*, float d) { zoomed = d; });
  Frames(1);
  in().PressTouch(1, {600, 500});
  in().PressTouch(2, {800, 500});
  Frames(1);
  const Vec3 anchor = Ground({700, 500});
  // Spread by 0.1 of the viewport width: 102.4 pixels, half on each side.
  in().MoveTouch(1, {548.8f, 500});
  in().MoveTouch(2, {851.2f, 500});
  Frames(1);
  const Vec3 p = main_camera->GetTransform().Position();
  // The spread of 0.1 takes 0.1 off the height: 30 - 0.1 = 29.9.
  EXPECT_NEAR(p.y, 29.9f, 1e-3f);
  EXPECT_NEAR(zoomed, 29.9f, 1e-3f);
  // The anchor is off the screen's centre, so a change of height alone would shift the ground
  // under it; x and z have to move as well.
  const Vec3 now = Ground({700, 500});
  EXPECT_NEAR(now.x, anchor.x, 1e-3f);
  EXPECT_NEAR(now.z, anchor.z, 1e-3f);
  // A huge spread stops at the nearest distance.
  in().MoveTouch(1, {0, 500});
  in().MoveTouch(2, {1024, 500});
  // The spread grows by 1024 - 302.4 = 721.6 pixels, about 0.7 of the width; times 100 that is
  // some 70 units, far more than the 19.9 left before the limit of 10.
  mz->ZoomInRatio = 100;
  Frames(1);
  EXPECT_NEAR(main_camera->GetTransform().Position().y, 10.0f, 1e-3f);
}

TEST_F(MoveZoomTest, ASquareRegionPushesTheViewCentreBackOntoItsEdge) {
  VnCameraMoveZoom* mz = Rig();
  // The corners are ground positions, x and then z, so the square reaches 5 units to each side of
  // the origin.
  mz->GroundRegionPolys = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
  Frames(1);
  in().PressTouch(1, {512, 384});
  Frames(1);
  in().MoveTouch(1, {112, 384});  // the ground follows left: the camera goes far right
  Frames(1);
  // The camera looks straight down, so its own x and z equal those of the view centre that is held
  // at the edge.
  EXPECT_NEAR(main_camera->GetTransform().Position().x, 5.0f, 1e-3f);
  EXPECT_NEAR(main_camera->GetTransform().Position().z, 0.0f, 1e-3f);
}

TEST_F(MoveZoomTest, AViewThatMissesTheGroundChangesNothingAndStaysFinite) {
  VnCameraMoveZoom* mz = Rig(30);
  main_camera->GetTransform().SetRotation(eng::QuatFromEuler({-30, 0, 0}));  // looking up
  Frames(1);
  in().PressTouch(1, {512, 384});
  Frames(1);
  in().MoveTouch(1, {612, 384});
  Frames(1);
  // Both calls need the point where the view meets the ground; without one they must leave the
  // camera in place.
  mz->MoveToTarget({3, 0, 3});
  mz->LimitTargetInViewPortRegion({3, 0, 3});
  Frames(1);
  EXPECT_EQ(main_camera->GetTransform().Position(), Vec3(0, 30, 0));
  // A miss is reported as distance 0, so a caller cannot tell it from a point on the ground by the
  // number alone.
  EXPECT_EQ(mz->CalcDistanceOfPointToGround(Vec3(0, 30, 0)), 0.0f);
}

TEST_F(MoveZoomTest, PlayIgnoresFingersThatAreAlreadyDown) {
  VnCameraMoveZoom* mz = Rig();
  Frames(1);
  mz->Pause();
  // The finger goes down during the pause, so it is already held when Play is called.
  in().PressTouch(1, {512, 384});
  Frames(1);
  mz->Play();
  in().MoveTouch(1, {612, 384});
  Frames(1);
  EXPECT_NEAR(main_camera->GetTransform().Position().x, 0.0f, 1e-5f);
  // Such a finger is treated like one that began on the interface, which is why its move did not
  // pan.
  EXPECT_TRUE(mz->IsObstacleTouched());
}

}  // namespace
