// The following cameras: AutoFollowingCamera's goal, boundary and touch control (barred by a
// touch that began on the interface until every finger is up), and SmoothCamera's eased
// trail behind the target's heading.

#include <cmath>
#include <limits>

#include "characters/cameras/auto_following_camera.h"
#include "characters/cameras/smooth_camera.h"
#include "characters_fixture.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/screen.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_root.h"

namespace characters_test {
namespace {

void ExpectNear(eng::Vec3 a, eng::Vec3 b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// A subclass that shows the protected state the tests read.
class ShownFollowingCamera : public AutoFollowingCamera {
  ENG_COMPONENT(ShownFollowingCamera, AutoFollowingCamera)
 public:
  bool Barred() const { return mIsObstacleTouched; }
};

class FollowTest : public CharactersTest {
 protected:
  FollowTest() {
    rt().Types().Add<ShownFollowingCamera>();
    screen = &rt().Service<eng::Screen>();
    target = rt().CreateObject("Target");
    rig = rt().CreateObject("Follower");
    follow = rig->AddComponent<ShownFollowingCamera>();
    follow->Target = target;
    follow->OpenSmooth = false;
  }
  eng::Input& input() { return rt().Service<eng::Input>(); }
  eng::Vec3 Position() { return rig->GetTransform().Position(); }
  // A UI root worth two UI units a screen pixel.
  void TwoUnitsAPixel() {
    auto* root = rt().CreateObject("UI Root")->AddComponent<eng::UiRoot>();
    root->scaling_style = eng::UiScaling::FixedSize;
    root->manual_height = 2 * screen->Height();
  }
  // A UI camera far from the scene with a widget box filling its view's middle.
  void InterfaceInTheMiddle() {
    eng::Object* ui = rt().CreateObject("UICamera");
    ui->GetTransform().SetPosition(eng::Vec3(500, 0, 0));
    ui->AddComponent<eng::Camera>();
    ui->AddComponent<eng::UiCamera>();
    eng::Object* button = rt().CreateObject("Button");
    button->GetTransform().SetPosition(eng::Vec3(500, 0, 5));
    button->AddComponent<eng::BoxCollider>()->SetSize(eng::Vec3(1, 1, 0.1f));
  }
  eng::Vec2 Middle() const { return eng::Vec2(screen->Width() / 2.0f, screen->Height() / 2.0f); }

  eng::Screen* screen = nullptr;
  eng::Object* target = nullptr;
  eng::Object* rig = nullptr;
  ShownFollowingCamera* follow = nullptr;
};

TEST_F(FollowTest, TheDefaultGoalIsTwelveEightZeroAndAWallStopsIt) {
  Step();
  ExpectNear(Position(), eng::Vec3(12, 8, 0));
  EXPECT_EQ(follow->CalcDistanceTargetToBoundary(), std::numeric_limits<float>::max()) << "nothing hit: no boundary";

  // A wall across the line from the look point to the goal, 5 units out along it.
  const eng::Vec3 dir = eng::Normalize(eng::Vec3(12, 8, 0));
  eng::Object* wall = rt().CreateObject("Wall");
  wall->GetTransform().SetPosition(dir * 5.0f);
  wall->GetTransform().SetRotation(eng::LookRotation(dir));
  wall->AddComponent<eng::BoxCollider>()->SetSize(eng::Vec3(10, 10, 0));
  Step();
  ExpectNear(Position(), dir * 5.0f);
  EXPECT_NEAR(follow->CalcDistanceTargetToBoundary(), 5 / dir.x, 1e-3f) << "the level ray meets the tilted wall further out";

  follow->BoundaryLayer = 0;  // the wall's layer is not a boundary now
  Step();
  ExpectNear(Position(), eng::Vec3(12, 8, 0));
}

TEST_F(FollowTest, OneFingerTurnsAndRaisesTwoFingersChangeTheDistance) {
  TwoUnitsAPixel();
  follow->Height = 5;
  follow->MaxHeight = 10;
  const eng::Vec2 start = Middle();
  input().PressTouch(1, start);
  Step();
  input().MoveTouch(1, start + eng::Vec2(40, 50));  // 80 UI units right, 100 up
  Step();
  EXPECT_FLOAT_EQ(follow->Angle, 10.0f);
  EXPECT_FLOAT_EQ(follow->Height, 4.0f);
  input().ReleaseTouch(1);
  Step();

  // Two fingers a quarter of the screen's width further apart: half a unit nearer.
  follow->Distance = 10;
  const float w = static_cast<float>(screen->Width());
  input().PressTouch(1, start);
  input().PressTouch(2, start + eng::Vec2(0.25f * w, 0));
  Step();
  input().MoveTouch(2, start + eng::Vec2(0.5f * w, 0));
  Step();
  EXPECT_NEAR(follow->Distance, 9.5f, 1e-4f);

  // One finger lifts: the other's position starts the next drag, so the view does not jump.
  input().MoveTouch(1, start + eng::Vec2(-30, 0));
  input().ReleaseTouch(2);
  Step();
  const float angle = follow->Angle;
  input().MoveTouch(1, start + eng::Vec2(-20, 0));
  Step();
  EXPECT_FLOAT_EQ(follow->Angle, angle + 10 * 2 * 0.125f);
}

TEST_F(FollowTest, ATouchThatBeganOnTheInterfaceBarsControlUntilEveryFingerIsUp) {
  InterfaceInTheMiddle();
  input().PressTouch(1, Middle());
  Step();
  EXPECT_TRUE(follow->Barred());
  input().MoveTouch(1, Middle() + eng::Vec2(200, 0));  // now over the scene
  input().PressTouch(2, Middle() + eng::Vec2(-300, 0));
  Step();
  input().MoveTouch(1, Middle() + eng::Vec2(300, 100));
  input().ReleaseTouch(2);
  Step();
  EXPECT_EQ(follow->Angle, 0.0f);
  EXPECT_EQ(follow->Height, 8.0f);
  EXPECT_EQ(follow->Distance, 12.0f);
  input().ReleaseTouch(1);
  Step();
  EXPECT_FALSE(follow->Barred());

  const eng::Vec2 scene = Middle() + eng::Vec2(300, 0);  // off the widget
  input().PressTouch(3, scene);
  Step();
  input().MoveTouch(3, scene + eng::Vec2(8, 0));
  Step();
  EXPECT_FLOAT_EQ(follow->Angle, 1.0f);
}

TEST_F(FollowTest, NoControlBarsTheSequenceAndAStillCameraOnlyTurns) {
  follow->CanControl = false;
  input().PressTouch(1, Middle());
  Step();
  input().MoveTouch(1, Middle() + eng::Vec2(80, 0));
  Step();
  EXPECT_EQ(follow->Angle, 0.0f);
  follow->CanControl = true;
  input().MoveTouch(1, Middle() + eng::Vec2(160, 0));
  Step();
  EXPECT_EQ(follow->Angle, 0.0f) << "still barred until the finger is up";

  rig->GetTransform().SetPosition(eng::Vec3(0, 0, -10));
  follow->CameraCanMove = false;
  target->GetTransform().SetPosition(eng::Vec3(3, 0, 0));
  Step();
  ExpectNear(rig->GetTransform().Position(), eng::Vec3(0, 0, -10));
  ExpectNear(rig->GetTransform().Forward(), eng::Normalize(eng::Vec3(3, 0, 10)));
}

TEST_F(FollowTest, SmoothingEasesFromTheLastLookPoint) {
  follow->OpenSmooth = true;
  follow->SmoothFactor = 5;
  follow->Reach();
  ExpectNear(Position(), eng::Vec3(12, 8, 0));
  target->GetTransform().SetPosition(eng::Vec3(0, 0, 4));
  Step();
  // A tenth of the way (0.02 s x 5) to the new goal.
  ExpectNear(Position(), eng::Vec3(12, 8, 0.4f));
  follow->ResetLastTargetPos();
  Step();
}

class SmoothTest : public CharactersTest {
 protected:
  SmoothTest() {
    target = rt().CreateObject("Prince");
    rig = rt().CreateObject("Trail");
    smooth = rig->AddComponent<SmoothCamera>();
    smooth->Target = target;
  }
  // The heading the camera trails along, read from where it stands.
  float Heading() {
    const eng::Vec3 back = target->GetTransform().Position() - rig->GetTransform().Position();
    float h = std::atan2(back.x, back.z) * 180.0f / 3.14159265f;
    return h < 0 ? h + 360 : h;
  }
  eng::Object* target = nullptr;
  eng::Object* rig = nullptr;
  SmoothCamera* smooth = nullptr;
};

TEST_F(SmoothTest, InitPlacesTheCameraBehindTheTargetsHeading) {
  target->GetTransform().SetPosition(eng::Vec3(1, 0, 1));
  target->GetTransform().SetEulerAngles(eng::Vec3(0, 90, 0));
  smooth->Rise = 1;
  smooth->Init();
  ExpectNear(rig->GetTransform().Position(), eng::Vec3(-4, 3, 1));
  ExpectNear(rig->GetTransform().Forward(), eng::Normalize(eng::Vec3(5, -2, 0)));
}

TEST_F(SmoothTest, TheHeadingEasesTheShortWayThroughZero) {
  target->GetTransform().SetEulerAngles(eng::Vec3(0, 350, 0));
  smooth->Init();
  EXPECT_NEAR(Heading(), 350.0f, 1e-2f);
  target->GetTransform().SetEulerAngles(eng::Vec3(0, 10, 0));
  smooth->AngleAdvance = 3;
  bool crossed = false;
  for (int i = 0; i < 200; ++i) {
    Step();
    const float h = Heading();
    EXPECT_TRUE(h >= 349.9f || h <= 10.01f) << "frame " << i << ": " << h;
    crossed |= h < 5;
  }
  EXPECT_TRUE(crossed);
  EXPECT_NEAR(Heading(), 10.0f, 0.1f);
}

TEST_F(SmoothTest, WithoutInitTheCameraSwingsInFromTheTarget) {
  target->GetTransform().SetPosition(eng::Vec3(0, 0, 10));
  Step();
  // Distance 0 + 5 x 3 x 0.02 behind, heading 0, height 0 + 3 x 0.02.
  ExpectNear(rig->GetTransform().Position(), eng::Vec3(0, 0.06f, 10 - 0.3f));
  Step(300);
  ExpectNear(rig->GetTransform().Position(), eng::Vec3(0, 3, 5), 0.05f);
}

}  // namespace
}  // namespace characters_test
