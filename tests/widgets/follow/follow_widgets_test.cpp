// The widget over a 3D object, the follower of a target, and the width fit.

#include <gtest/gtest.h>

#include "engine/physics/primitive_colliders.h"
#include "engine/physics/physics_types.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/ui_tools.h"
#include "tests/widgets/widget_fixture.h"
#include "widgets/follow/custom_follow.h"
#include "widgets/follow/yx_gui_follow3d.h"
#include "widgets/follow/yx_gui_scale_to_screen_width.h"

namespace {

// Builds small scenes for three components that place or scale an object, runs frames, and
// compares the outcome with the camera's projection or with numbers reckoned by hand. The
// constructor makes the tagged main camera before any test body runs, ten units in front of the
// origin plane. Tests change the runtime's screen service through screen() and need at least one
// frame afterwards before they read a position or scale.
class FollowTest : public widget_test::WidgetTest {
 protected:
  FollowTest() {
    rt().Types().Add<eng::Camera>();
    eng::Object* cam = rt().CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition(eng::Vec3(0, 0, -10));
    main_camera = cam->AddComponent<eng::Camera>();
  }
  eng::Screen& screen() { return rt().Service<eng::Screen>(); }
  eng::Camera* main_camera = nullptr;
};

TEST_F(FollowTest, AWidgetStaysOverTheColliderTopOrTheObjectWithItsPaddings) {
  eng::RegisterPhysicsTypes(rt().Types());
  eng::Object* target = rt().CreateObject("Target");
  target->GetTransform().SetPosition(eng::Vec3(1, 0, 0));
  auto* box = target->AddComponent<eng::BoxCollider>();
  box->SetSize(eng::Vec3(1, 2, 1));
  eng::Object* widget = eng::AddChild(rt(), &Root(), "Marker");
  auto* follow = widget->AddComponent<YxGuiFollow3D>();
  follow->Follow3DTransform = target;
  follow->Follow3DCollider = box;
  Frames(2);
  // The box is 2 high around a target at y 0, so its top is at 0 + 2 / 2 = 1.
  const eng::Vec3 top = main_camera->WorldToScreenPoint(eng::Vec3(1, 1, 0));
  EXPECT_NEAR(follow->m_posScreen.x, top.x, 0.01f);
  EXPECT_NEAR(follow->m_posScreen.y, top.y, 0.01f);
  EXPECT_EQ(follow->m_posScreen.z, 0.0f);
  EXPECT_EQ(widget->GetTransform().Position(), follow->m_posGui);

  // With an empty collider reference the widget goes by the object's own position, so the expected
  // point drops from y 1 to y 0.
  follow->Follow3DCollider = eng::Ref<eng::Collider>();
  follow->PaddingScreenDp = eng::Vec3(0, 20, 0);
  // At 160 dots per inch one dp is one pixel, so 20 * 320 / 160 = 40.
  screen().SetDpi(320);  // 20 dp are 40 px here
  Frames(1);
  const eng::Vec3 centre = main_camera->WorldToScreenPoint(eng::Vec3(1, 0, 0));
  EXPECT_NEAR(follow->m_posScreen.y, centre.y + 40, 0.01f);
}

TEST_F(FollowTest, AFollowerEasesInOrJumpsAndKeepsTheAxesItDoesNotFollow) {
  eng::Object* target = rt().CreateObject("Heart");
  target->GetTransform().SetPosition(eng::Vec3(6, 3, 0));
  eng::Object* o = rt().CreateObject("Follower");
  auto* f = o->AddComponent<CustomFollow>();
  f->mode = CustomFollow::FollowMode::World;
  f->player = target;
  f->offset = eng::Vec3(1.5f, 0, 0);
  Frames(1);
  EXPECT_EQ(o->GetTransform().Position(), eng::Vec3(0)) << "scroll is off";
  f->scroll = true;
  Frames(1);
  const eng::Vec3 p = o->GetTransform().Position();
  // The goal is 6 + 1.5 = 7.5 on x; one frame of 1/60 s at speed 1 covers 7.5 / 60 = 0.125.
  EXPECT_NEAR(p.x, 7.5f / 60, 1e-4f) << "a sixtieth of the way at speed 1";
  // Speed 0 means no easing: the next frame lands on 7.5 at once.
  f->speed = 0;
  f->followY = false;
  Frames(1);
  EXPECT_EQ(o->GetTransform().Position(), eng::Vec3(7.5f, p.y, 0));
  // For an axis that is not followed, the follower's own coordinate stands in for the target's,
  // hence p.y and not 3.
  EXPECT_EQ(f->GetPlayerPosition(), eng::Vec3(6, p.y, 0));

  // The interface mapping falls back to the raw point without a UI camera.
  f->mode = CustomFollow::FollowMode::Gui;
  f->followY = true;
  // Taking the root away leaves no UI camera, which forces the fallback; y then reaches the raw 3.
  rt().Destroy(&Root());
  Frames(2);
  EXPECT_EQ(o->GetTransform().Position(), eng::Vec3(7.5f, 3, 0));
}

TEST_F(FollowTest, TheWidthFitScalesByTheShareOfAFourByThreeScreen) {
  const struct {
    // For 2048x1024 the share is 2 / (4/3) = 1.5. The upright 1080x1920 is measured against 3:4
    // instead: 0.5625 / 0.75 = 0.75.
    int w, h;
    float a;
  } cases[] = {{2048, 1024, 1.5f}, {1080, 1920, 0.75f}, {1024, 768, 1.0f}};
  for (const auto& c : cases) {
    screen().SetSize(c.w, c.h);
    // A new object for each size, so no scale is carried over from the round before.
    eng::Object* o = eng::AddChild(rt(), &Root(), "Wide");
    o->AddComponent<YxGuiScaleToScreenWidth>();
    Frames(1);
    EXPECT_NEAR(o->GetTransform().LocalScale().x, c.a, 1e-5f) << c.w << "x" << c.h;
    EXPECT_NEAR(o->GetTransform().LocalScale().y, c.a, 1e-5f);
    EXPECT_EQ(o->GetTransform().LocalScale().z, 1.0f) << "the depth keeps its scale";
  }
}

}  // namespace
