// The tool tray: tools untouchable until the slide in ends, the slide's delay and callback,
// events passed on with the subscriber's answer, and the hint finger's loop.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_sprite.h"
#include "tests/widgets/widget_fixture.h"
#include "widgets/trays/tray_container.h"

namespace {

using eng::Vec2;
using eng::Vec3;

// Build puts together a tray with two tools, a background and a hint finger, plus a main camera
// and a target object in the world, and activates it last. Tests then drive the tray through
// MoveIn, MoveOut and SetFingerTipEnable, advancing time by hand between checks. Tools take
// touches only after a slide in has finished, so the drag test slides the tray in before pressing
// anything.
class TrayContainerTest : public widget_test::WidgetTest {
 protected:
  TrayContainer* Build() {
    eng::Object* cam = rt().CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition(Vec3(0, 0, -10));
    cam->AddComponent<eng::Camera>()->depth = 0;
    target = rt().CreateObject("Target");
    target->GetTransform().SetPosition(Vec3(1, 1, 0));
    eng::Object* go = eng::AddChild(rt(), &Root(), "TrayContainer_0");
    // Kept inactive until the children exist and the finger's target is assigned, so the tray
    // finds them all when it is switched on.
    go->SetActive(false);
    auto* bg = eng::AddWidget<eng::UiWidget>(go, 0, "BgRoot");
    bg->SetDimensions(600, 120);
    eng::Object* controls = eng::AddChild(rt(), go, "ControlRoot");
    for (int i = 0; i < 2; ++i) {
      auto* tool = eng::AddWidget<eng::UiSprite>(controls, 3, "Tool" + std::to_string(i));
      tool->SetDimensions(80, 80);
      // Tool 0 lands at x -100 and tool 1 at x 100.
      tool->GetTransform().SetLocalPosition(Vec3(-100.0f + 200.0f * static_cast<float>(i), 0, 0));
      eng::AddWidgetCollider(&tool->GetObject());
    }
    auto* tip = eng::AddWidget<eng::UiSprite>(&bg->GetObject(), 9, "finger");
    tip->GetTransform().SetLocalPosition(Vec3(200, 20, 0));
    finger = &tip->GetObject();
    auto* tray = go->AddComponent<TrayContainer>();
    tray->mTargetFingerPosObj = eng::Ref<eng::Object>(target);
    go->SetActive(true);
    return tray;
  }
  static bool Touchable(TrayContainer* tray, int i) {
    return tray->ControlItems()[static_cast<std::size_t>(i)]->GetComponent<eng::UiCollider>()->Enabled();
  }

  eng::Object* target = nullptr;
  eng::Object* finger = nullptr;
};

TEST_F(TrayContainerTest, ToolsAreTouchableOnlyWhileTheTrayIsIn) {
  TrayContainer* tray = Build();
  ASSERT_EQ(tray->ControlItems().size(), 2u);
  // Build made the tray a child of the root, so finding it here shows that it moved itself to
  // another parent.
  EXPECT_EQ(tray->GetObject().Parent()->GetName(), "Screen_Bottom");
  EXPECT_FALSE(Touchable(tray, 0));
  EXPECT_FALSE(finger->ActiveSelf());
  int arrived = 0;
  // The checks below bracket the arrival: nothing moves by 0.25, the slide is unfinished at 0.75
  // and done by 0.85, which fits a delay of 0.3 and a slide of about half a second.
  tray->MoveIn([&] { ++arrived; }, 0.3f);
  const Vec3 hidden = tray->GetTransform().LocalPosition();
  Advance(0.25f);
  EXPECT_EQ(tray->GetTransform().LocalPosition(), hidden);  // still waiting out the delay
  Advance(0.5f);
  EXPECT_EQ(arrived, 0);
  EXPECT_FALSE(Touchable(tray, 1));
  Advance(0.1f);
  EXPECT_EQ(arrived, 1);
  EXPECT_TRUE(Touchable(tray, 0));
  EXPECT_TRUE(Touchable(tray, 1));
  int gone = 0;
  tray->MoveOut([&] { ++gone; });
  EXPECT_FALSE(Touchable(tray, 0));  // before the slide starts
  Advance(0.55f);
  EXPECT_EQ(gone, 1);
}

TEST_F(TrayContainerTest, TheSubscribersAnswerDecidesTheDrop) {
  TrayContainer* tray = Build();
  tray->MoveIn();
  Advance(0.6f);
  std::vector<std::string> seen;
  // The comma operator records the event first and then yields the answer, here false.
  tray->OnTouchBegin.Add([&](DragObject*) { return seen.push_back("begin"), false; });
  tray->OnMoving.Add([&](DragObject*, Vec2) { return seen.push_back("moving"), false; });
  // Captured by reference, so changing it between the drags changes the answer without subscribing
  // again.
  bool keep = true;
  tray->OnTouchEnd.Add([&](DragObject*) { return seen.push_back("end"), keep; });
  tray->OnGoBack.Add([&](DragObject*) { return seen.push_back("goBack"), false; });
  eng::Object& tool = *tray->ControlItems()[0].Get();
  const Vec3 home = tool.GetTransform().LocalPosition();
  // The tool sits under the tray while touches are given in the root's space, so its world
  // position is converted. This has to happen after the slide, when the tool is where it will be
  // pressed.
  const Vec3 at = Root().GetTransform().InverseTransformPoint(tool.GetTransform().Position());
  const auto drag = [&] {
    in().PressTouch(0, At(at.x, at.y));
    Frames(1);
    in().MoveTouch(0, At(at.x + 60, at.y + 40));
    Frames(1);
    in().ReleaseTouch(0);
    // The long wait gives a refused tool time to travel home before its position is compared.
    Frames(40);
  };
  drag();
  EXPECT_EQ(seen, (std::vector<std::string>{"begin", "moving", "end"}));
  EXPECT_NEAR(tool.GetTransform().LocalPosition().x, home.x + 60, 1.0f);
  keep = false;
  seen.clear();
  // The accepted drop left the tool about 60 to the right, while the press point was measured at
  // home; without this reset the second press would be aimed at the wrong place.
  tool.GetTransform().SetLocalPosition(home);
  drag();
  EXPECT_EQ(seen, (std::vector<std::string>{"begin", "moving", "end", "goBack"}));
  EXPECT_NEAR(tool.GetTransform().LocalPosition().x, home.x, 1e-3f);
}

TEST_F(TrayContainerTest, HintFingerLoopsFromItsRestingPlace) {
  TrayContainer* tray = Build();
  // Taken while the tray is still out of view, to show that the finger rides up with it and that a
  // resting place recorded this early would be wrong.
  const Vec3 parked = finger->GetTransform().Position();
  tray->MoveIn();
  Advance(0.6f);
  // The resting place is where the finger stands on the tray now that it is in view.
  const Vec3 rest = finger->GetTransform().Position();
  ASSERT_GT(rest.y - parked.y, 1e-3f);
  EXPECT_EQ(tray->FingerOriginPos(), rest);
  tray->SetFingerTipEnable(true);
  Advance(4.0f);
  EXPECT_FALSE(finger->ActiveSelf());  // the eased pass reaches its fifth second later
  bool shown = false;
  // Polls frame by frame for the moment the finger appears, giving up after 300 frames so that a
  // finger that never shows fails the test instead of hanging it.
  for (int i = 0; i < 300 && !shown; ++i) {
    Frames(1);
    shown = finger->ActiveSelf();
  }
  ASSERT_TRUE(shown);
  Advance(1.0f);
  // The finger must have left its resting place by now, or the checks after the second call would
  // pass without proving anything.
  ASSERT_GT(glm::length(finger->GetTransform().Position() - rest), 1e-4f);
  // A second "on" mid-move keeps the resting place and restarts the pass from it.
  tray->SetFingerTipEnable(true);
  EXPECT_EQ(tray->FingerOriginPos(), rest);
  EXPECT_EQ(finger->GetTransform().Position(), rest);
  EXPECT_FALSE(finger->ActiveSelf());
  Advance(7.0f);
  tray->SetFingerTipEnable(false);
  // No frame runs after the switch off, so the finger must be put back and hidden within the call
  // itself.
  EXPECT_EQ(finger->GetTransform().Position(), rest);
  EXPECT_FALSE(finger->ActiveSelf());
  Advance(20.0f);
  EXPECT_FALSE(finger->ActiveSelf());  // no loop left
}

}  // namespace
