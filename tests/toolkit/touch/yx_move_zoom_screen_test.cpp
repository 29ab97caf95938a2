// Screen move and zoom: the movable area by height, the pan threshold in dp, the pinch and
// its height limits, interface touches, the fling, and moving the view's centre.

#include "toolkit/touch/yx_move_zoom_screen.h"

#include <gtest/gtest.h>

#include "engine/math/plane.h"
#include "engine/math/rotation.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/ui_widget.h"
#include "tests/toolkit/toolkit_fixture.h"

namespace {

using eng::Vec2;
using eng::Vec3;

// Builds a camera looking straight down on the ground plane, with a pivot and four corner markers,
// then drives it with simulated touches. Results are read from the camera, the pivot and the
// ground point under a screen position, so a test can compare finger travel in pixels with world
// distance.
class MoveZoomScreenTest : public toolkit_test::ToolkitTest {
 protected:
  // The default height of 17.5 is halfway between the pinch limits of 5 and 30, which leaves room
  // to zoom both ways.
  YxMoveZoomScreen* Rig(float height = 17.5f) {
    const auto marker = [this](const char* name, Vec3 at) {
      eng::Object* o = rt().CreateObject(name);
      o->GetTransform().SetPosition(at);
      return o;
    };
    pivot = marker("Player", {0, 0, 0});
    eng::Object& cam = main_camera->GetObject();
    // The camera object is inactive while the component is added, so its markers are in place
    // before it first runs. Without them it logs an error, as the last test shows.
    cam.SetActive(false);
    cam.GetTransform().SetPosition({0, height, 0});
    cam.GetTransform().SetRotation(eng::QuatFromEuler({90, 0, 0}));
    auto* s = cam.AddComponent<YxMoveZoomScreen>();
    s->Player = pivot;
    s->MoveAbleBottomLeft = marker("bl", {-10, 0, -10});
    s->MoveAbleTopRight = marker("tr", {10, 0, 10});
    s->MoveAbleBottomLeftWhenZoomToMaxY = marker("bl2", {-20, 0, -20});
    s->MoveAbleTopRightWhenZoomToMaxY = marker("tr2", {20, 0, 20});
    cam.SetActive(true);
    Frames(1);
    return s;
  }
  // The ground point is where the screen ray meets the plane y = 0. The downward view from Rig
  // ensures that the ray meets it.
  Vec3 Ground(Vec2 screen) const {
    const eng::Ray r = main_camera->ScreenPointToRay(screen);
    float enter = 0;
    eng::Plane(Vec3(0, 1, 0), 0).Raycast(r, enter);
    return r.GetPoint(enter);
  }
  eng::Object* pivot = nullptr;
};

TEST_F(MoveZoomScreenTest, TheMovableAreaFollowsTheCameraHeight) {
  YxMoveZoomScreen* s = Rig();
  EXPECT_EQ(YxMoveZoomScreen::Current(), s);
  // The half size runs linearly from 10 at height 5 to 20 at height 30: at 17.5 it is 10 + 12.5 /
  // 25 * 10 = 15. It is not clamped, so 42.5 gives 10 + 37.5 / 25 * 10 = 25. The buffer adds 5 on
  // top.
  struct Case { float height, half; } cases[] = {{17.5f, 15}, {5, 10}, {30, 20}, {42.5f, 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    s->SetCameraPosition({0, c.height, 0});
    EXPECT_NEAR(s->NormalBounds().Max().x, c.half, 1e-4f);
    EXPECT_NEAR(s->NormalBounds().Min().z, -c.half, 1e-4f);
    EXPECT_NEAR(s->BufferBounds().Max().x, c.half + 5, 1e-4f);
  }
}

TEST_F(MoveZoomScreenTest, ThePanStartsPastNineDpOfSquaredDistance) {
  // Density divides the squared pixel distance once, not the distance itself. At 320 dpi, 4.2 px
  // gives 17.64 / 2 = 8.82 and stays put, while 4.3 px gives 18.49 / 2 = 9.245 and pans. At 160
  // dpi, 3.0 px gives exactly 9, which is not past the limit.
  struct Case { float dpi, pixels; bool pans; } cases[] = {
      {160, 3.0f, false}, {160, 3.1f, true}, {320, 4.2f, false}, {320, 4.3f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dpi << " dpi, " << c.pixels << " px");
    rt().Service<eng::Screen>().SetDpi(c.dpi);
    YxMoveZoomScreen* s = Rig();
    in().PressTouch(1, {512, 384});
    Frames(1);
    in().MoveTouch(1, {512 + c.pixels, 384});
    Frames(1);
    EXPECT_EQ(s->IsCameraDirty(), c.pans);
    // The finger lifts and the component goes before the next case, since Rig adds a new one to
    // the same camera.
    in().ReleaseTouch(1);
    Frames(20);
    rt().DestroyImmediate(s);
  }
}

TEST_F(MoveZoomScreenTest, PinchingLowersTheCameraTenUnitsPerHundredDpWithinItsHeights) {
  Rig();
  // Both fingers land before the frame runs, so the pinch starts from a spread of 200 px.
  in().PressTouch(1, {400, 384});
  in().PressTouch(2, {600, 384});
  Frames(1);
  in().MoveTouch(1, {350, 384});
  in().MoveTouch(2, {650, 384});  // 100 dp further apart at 160 dpi
  Frames(1);
  EXPECT_NEAR(main_camera->GetTransform().Position().y, 7.5f, 1e-3f);
  // The spread grows from 300 to 1000 px, which would lower the camera by 70 units; it stops at 5.
  in().MoveTouch(1, {0, 384});
  in().MoveTouch(2, {1000, 384});
  Frames(1);
  EXPECT_NEAR(main_camera->GetTransform().Position().y, 5.0f, 1e-3f);
  // Closing from 1000 px to 1 px would raise it by 99.9 units; it stops at 30.
  in().MoveTouch(1, {500, 384});
  in().MoveTouch(2, {501, 384});
  Frames(1);
  EXPECT_NEAR(main_camera->GetTransform().Position().y, 30.0f, 1e-3f);
}

TEST_F(MoveZoomScreenTest, ATouchThatBeginsOnTheInterfaceNeverPans) {
  YxMoveZoomScreen* s = Rig();
  auto* w = eng::AddWidget<eng::UiWidget>(&Root(), 0, "Bar");
  w->SetDimensions(100, 100);
  eng::AddWidgetCollider(&w->GetObject());
  in().PressTouch(1, {512, 384});
  Frames(1);
  // The finger ends far off the widget and well past the pan threshold, so what counts is where
  // the touch began.
  in().MoveTouch(1, {900, 100});
  Frames(2);
  EXPECT_FALSE(s->IsCameraDirty());
  EXPECT_EQ(main_camera->GetTransform().Position(), Vec3(0, 17.5f, 0));
}

TEST_F(MoveZoomScreenTest, AQuickSwipeFlingsThePivotThreeTimesItsGroundDistanceBack) {
  Rig();
  const Vec3 swiped = Ground({512, 444}) - Ground({512, 384});  // 60 px up the screen
  in().PressTouch(1, {512, 384});
  Frames(1);
  // The swipe is split into 30 px of movement and 30 px more in the release itself, so the release
  // position has to count towards the 60 px.
  in().MoveTouch(1, {512, 414});
  Frames(1);
  in().ReleaseTouch(1, {512, 444});
  Frames(1);
  // Three seconds let the fling run out. Camera and pivot both started at z = 0, so they must end
  // at the same z.
  Advance(3);
  EXPECT_NEAR(pivot->GetTransform().Position().z, -3 * swiped.z, 0.02f);
  EXPECT_NEAR(main_camera->GetTransform().Position().z, -3 * swiped.z, 0.02f);
}

TEST_F(MoveZoomScreenTest, ASlowDragPastTheEdgeSpringsBackInside) {
  Rig();
  in().PressTouch(1, {512, 384});
  Frames(1);
  // Forty steps of 20 px drag the view 800 px, far more than the buffer allows.
  for (int i = 1; i <= 40; ++i) {
    in().MoveTouch(1, {512 - 20.0f * i, 384});
    Frames(1);
  }
  // Held at the buffer: the view's right edge at 15 + 5.
  EXPECT_NEAR(Ground({1024, 384}).x, 20.0f, 0.05f);
  // The pause keeps the release from counting as a quick swipe, so what follows is the spring back
  // to 15 and not a fling.
  Advance(0.5f);  // the finger rests, then lifts
  in().ReleaseTouch(1);
  Frames(1);
  Advance(0.25f);
  EXPECT_NEAR(Ground({1024, 384}).x, 15.0f, 0.05f);
}

TEST_F(MoveZoomScreenTest, MovingTheCentreTakesAtLeastASecond) {
  YxMoveZoomScreen* s = Rig();
  s->MoveScreenCenterTo({0, 0, 0.5f}, 1);
  // The target is just half a unit away, yet the pivot must still be short of it after half a
  // second and on it after 1.1 s.
  Advance(0.5f);
  EXPECT_LT(pivot->GetTransform().Position().z, 0.49f);
  Advance(0.6f);
  EXPECT_NEAR(pivot->GetTransform().Position().z, 0.5f, 1e-4f);
  // The glide's last step clears the follow before the camera is placed that frame.
  EXPECT_NEAR(main_camera->GetTransform().Position().z, 0.5f, 1e-3f);
  EXPECT_FALSE(s->IsCameraDirty());
}

TEST_F(MoveZoomScreenTest, MissingMarkersAreReported) {
  eng::Object& cam = main_camera->GetObject();
  // The camera itself is present here. The same message also covers a missing Player or missing
  // markers.
  cam.AddComponent<YxMoveZoomScreen>();
  Frames(2);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "YxMoveZoomScreen needs a camera"));
}

}  // namespace
