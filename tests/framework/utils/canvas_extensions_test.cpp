// The extension operations on canvas objects: the press-and-release click with scale
// feedback and the visibility of a rectangle's corners.

#include <gtest/gtest.h>

#include "framework/utils/extensions.h"
#include "tests/engine/canvas/canvas_fixture.h"
#include "widgets/click_extensions.h"

namespace {

namespace Extensions = ContainerCoreMain::Extensions;

// Places touchable rectangles on the test canvas and records clicks in the shared call log. Each
// entry carries the click's time and position, so the tests can check when the delayed click came
// and which event data it was given.
class CanvasExtensionsTest : public eng::CanvasTest {
 protected:
  // Takes the centre in screen pixels. AddRect counts from the middle of the 1024 by 768 canvas,
  // hence the shift: (200, 200) becomes (-312, -184).
  eng::Object* Button(eng::Vec2 at) {
    eng::RectTransform* r = AddRect("button", at - eng::Vec2(512, 384), eng::Vec2(100));
    r->GetObject().AddComponent<eng::Graphic>();
    return &r->GetObject();
  }
  VENKO::MODULE::EventTriggerListener::VoidDelegate Clicked() {
    return [this](eng::Object* go, eng::PointerEventData& data) {
      calls.Add(go->GetName() + "@" + std::to_string(clock().Time()).substr(0, 4) + " at " +
                std::to_string(int(data.position.x)));
    };
  }
  static float Scale(eng::Object* o) { return o->GetTransform().LocalScale().x; }
};

TEST_F(CanvasExtensionsTest, APressShrinksAndTheReleaseClicksWhenTheScaleIsBack) {
  eng::Object* button = Button(eng::Vec2(200, 200));
  Extensions::OnUpClick(button, Clicked());
  in().PressTouch(0, eng::Vec2(200, 200));
  Frames(1);
  Advance(0.2f);
  EXPECT_NEAR(Scale(button), 0.8f, 1e-4f);
  const float released_at = clock().Time();
  in().ReleaseTouch(0);
  Frames(1);
  Advance(0.1f);
  EXPECT_TRUE(calls.Entries().empty()) << "not before the scale is back";
  Advance(0.15f);
  ASSERT_EQ(calls.Entries().size(), 1u);
  EXPECT_NEAR(Scale(button), 1.0f, 1e-4f);
  // Reads the time back out of the entry; stof stops at the blank before "at".
  const float clicked_at = std::stof(calls.Entries()[0].substr(calls.Entries()[0].find('@') + 1));
  // The tolerance takes in the frame length and the digits cut from the recorded time.
  EXPECT_NEAR(clicked_at - released_at, 0.2f, 0.05f);
  EXPECT_NE(calls.Entries()[0].find(" at 200"), std::string::npos) << "the release's own event data";
}

TEST_F(CanvasExtensionsTest, WithoutScalingThePressChangesNothingAndALiftElsewhereStillClicks) {
  eng::Object* button = Button(eng::Vec2(200, 200));
  Extensions::OnUpClick(button, Clicked(), false);
  in().PressTouch(0, eng::Vec2(200, 200));
  Frames(1);
  Advance(0.2f);
  EXPECT_FLOAT_EQ(Scale(button), 1.0f);
  // The button covers 150 to 250 on both axes, so this lift is well outside it.
  in().MoveTouch(0, eng::Vec2(800, 600));
  in().ReleaseTouch(0);
  Frames(2);
  Advance(0.3f);
  EXPECT_EQ(calls.Entries().size(), 1u) << "every press ends in a click";
}

TEST_F(CanvasExtensionsTest, OnUpClickKeepsTheListenersOtherHandlers) {
  eng::Object* button = Button(eng::Vec2(200, 200));
  auto* listener = VENKO::MODULE::EventTriggerListener::Get(button);
  listener->OnClick.Add([this](eng::Object*, eng::PointerEventData&) { calls.Add("plain-click"); });
  Extensions::OnUpClick(button, Clicked());
  in().Tap(eng::Vec2(200, 200));
  Frames(2);
  Advance(0.3f);
  ASSERT_EQ(calls.Entries().size(), 2u);
  // The plain click comes first, as the other one waits for the scale to return.
  EXPECT_EQ(calls.Entries()[0], "plain-click");
}

TEST_F(CanvasExtensionsTest, CornersHalfOffTheRightEdgeAreTwoVisible) {
  // The overlay canvas's world units are screen pixels: no camera.
  eng::RectTransform* half_off = AddRect("half", eng::Vec2(512, 0), eng::Vec2(200, 100));
  // The corners lie at x = 924 and x = 1124 on a screen 1024 wide, so only the left two are
  // inside.
  EXPECT_EQ(Extensions::CountCornersVisibleFrom(half_off, nullptr), 2);
  EXPECT_FALSE(Extensions::IsFullyVisibleFrom(half_off, nullptr));
  EXPECT_TRUE(Extensions::IsVisibleFrom(half_off, nullptr));
  eng::RectTransform* inside = AddRect("inside", eng::Vec2(0), eng::Vec2(100));
  EXPECT_TRUE(Extensions::IsFullyVisibleFrom(inside, nullptr));
  // The left and bottom edges count, the right and top edges do not.
  eng::RectTransform* whole = AddRect("whole", eng::Vec2(0), eng::Vec2(1024, 768));
  // Of the corners (0, 0), (0, 768), (1024, 0) and (1024, 768) only the first is on counted edges
  // alone, so a rectangle that fills the screen does not have four visible corners.
  EXPECT_EQ(Extensions::CountCornersVisibleFrom(whole, nullptr), 1);
}

}  // namespace
