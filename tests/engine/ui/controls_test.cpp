// Buttons, progress bars, sliders and scroll views driven by touches.

#include <gtest/gtest.h>

#include "engine/ui/ui_button.h"
#include "engine/ui/ui_progress_bar.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_springs.h"
#include "engine/ui/ui_sprite.h"
#include "ui_fixture.h"

namespace eng {
namespace {

// A click target that records which button was current while it ran.
class ClickTarget : public Component {
  ENG_COMPONENT(ClickTarget, Component)
 public:
  // Must be set before a click or bar change reaches this component: the handlers below write
  // through it without a null check.
  testing::CallLog* log = nullptr;
  static void Describe(TypeBuilder<ClickTarget>& b) {
    // Click lists bind by these strings, so a name registered here has to match the one passed to
    // on_click.Add or on_change.Add.
    b.Method("OnButtonClick", &ClickTarget::OnButtonClick).Method("Second", &ClickTarget::Second).Method("OnBarChange", &ClickTarget::OnBarChange);
  }
  void OnButtonClick() {
    // Asks at call time, so the log shows which button was current during the handler; with none
    // it adds "first:none".
    UiButton* b = UiButton::Current(GetRuntime());
    log->Add("first:" + (b ? b->GetObject().GetName() : std::string("none")));
  }
  void Second() { log->Add("second"); }
  void OnBarChange() {
    UiProgressBar* bar = UiProgressBar::Current(GetRuntime());
    // std::to_string prints six decimals, so a bar named Bar at 0.25 logs "bar:Bar=0.250000".
    log->Add("bar:" + (bar ? bar->GetObject().GetName() + "=" + std::to_string(bar->Value()) : std::string("none")));
  }
};

using Controls = UiTest;

TEST_F(Controls, AButtonRunsItsClickListInOrderNamingItselfTheCurrentButton) {
  UiWidget* w = Touchable("Ok", 0, 0);
  auto* button = w->GetObject().AddComponent<UiButton>();
  auto* target = rt().CreateObject("target")->AddComponent<ClickTarget>();
  target->log = &calls;
  button->on_click.Add(target, "OnButtonClick");
  // A plain callable shares one list with the bindings by name and keeps its place between them.
  button->on_click.Add([&] { calls.Add("lambda"); });
  button->on_click.Add(target, "Second");
  in().Tap(At(0, 0));
  // One frame handles the press and the next the release, so a tap needs two.
  Frames(2);
  EXPECT_EQ(calls.Joined(), "Ok.press:1 Ok.select:1 Ok.press:0 Ok.click first:Ok lambda second");
  EXPECT_EQ(UiButton::Current(rt()), nullptr) << "none after the click";

  calls.Clear();
  button->SetIsEnabled(false);
  in().Tap(At(0, 0));
  Frames(2);
  EXPECT_EQ(calls.CountOf("Ok.press:1"), 0u) << "a disabled button turns its collider off";
  button->SetIsEnabled(true);
  calls.Clear();
  // Called by name without a touch, so the list runs but the probe on the same object logs
  // nothing.
  button->CallMethod("OnClick");
  EXPECT_EQ(calls.Joined(), "first:Ok lambda second");
  // Add accepts a null target; the error is expected in the log once the list has run.
  button->on_click.Add(nullptr, "Orphan");
  button->OnClick();
  EXPECT_TRUE(log().Contains(LogLevel::Error, "Event list: the binding to \"Orphan\" has no target"));
}

TEST_F(Controls, APressTintsTheTweenTargetAndTheReleaseBringsItsColourBack) {
  UiWidget* w = Touchable("btn", 0, 0);
  auto* sprite = AddWidget<UiWidget>(&w->GetObject(), 1, "sprite");
  sprite->SetColor(Color(1, 1, 1, 1));
  auto* button = w->GetObject().AddComponent<UiButton>();
  // The tinted object is a child, not the object that holds the button and takes the touch.
  button->tween_target = Ref<Object>(&sprite->GetObject());
  in().PressTouch(0, At(0, 0));
  // 0.3 s is long enough for the tint to finish, which is why the colour can be compared exactly.
  Advance(0.3f);
  EXPECT_EQ(sprite->GetColor(), button->pressed_color);
  in().ReleaseTouch(0);
  Frames(2);
  EXPECT_NE(sprite->GetColor(), Color::kWhite) << "the way back takes its time";
  Advance(0.3f);
  EXPECT_EQ(sprite->GetColor(), Color::kWhite);
  button->SetIsEnabled(false);
  // Disabling tints through the same timed change, with no touch involved.
  Advance(0.3f);
  EXPECT_EQ(sprite->GetColor(), button->disabled_color);
}

TEST_F(Controls, AProgressBarClampsSnapsShowsAndNotifiesOnlyOnChange) {
  auto* bg = AddWidget<UiWidget>(&root_object(), 0, "Bar");
  bg->SetDimensions(200, 20);
  auto* bar = bg->GetObject().AddComponent<UiProgressBar>();
  auto* fill = AddWidget<UiSprite>(&bg->GetObject(), 1, "fill");
  // A filled sprite shows the value through its fill amount; the plain widget further down has its
  // size changed instead.
  fill->type = SpriteType::Filled;
  bar->foreground = Ref<UiWidget>(fill);
  auto* target = rt().CreateObject("target")->AddComponent<ClickTarget>();
  target->log = &calls;
  bar->on_change.Add(target, "OnBarChange");
  Object* thumb = AddChild(rt(), &bg->GetObject(), "thumb");
  bar->thumb = Ref<Object>(thumb);

  bar->SetValue(0.25f);
  EXPECT_FLOAT_EQ(fill->FillAmount(), 0.25f);
  EXPECT_EQ(fill->fill_direction, FillDirection::Horizontal);
  // The bar is 200 wide around its centre, so the thumb travels from -100 to 100: -100 + 0.25 *
  // 200 = -50.
  EXPECT_NEAR(thumb->GetTransform().LocalPosition().x, -50, 1e-3f);
  // The same value again must not notify. The 3 after it is clamped to 1, so three calls leave two
  // log entries.
  bar->SetValue(0.25f);
  bar->SetValue(3.0f);
  EXPECT_EQ(calls.Joined(), "bar:Bar=0.250000 bar:Bar=1.000000");
  bar->number_of_steps = 5;
  // Five steps give the values 0, 0.25, 0.5, 0.75 and 1, and 0.3 is nearest to 0.25.
  bar->SetValue(0.3f);
  EXPECT_FLOAT_EQ(bar->Value(), 0.25f);
  EXPECT_EQ(UiProgressBar::Current(rt()), nullptr);

  // A plain foreground is shortened instead.
  auto* plain = AddWidget<UiWidget>(&bg->GetObject(), 1, "plain");
  plain->SetDimensions(200, 20);
  bar->foreground = Ref<UiWidget>(plain);
  bar->direction = ProgressDirection::BottomToTop;
  bar->number_of_steps = 0;
  // The direction is vertical now, so the height is what shrinks: half of 20 is 10.
  bar->SetValue(0.5f);
  EXPECT_EQ(plain->Height(), 10);
}

TEST_F(Controls, ASliderFollowsTheFingerAlongItsBar) {
  UiWidget* w = Touchable("slider", 0, 0, 200, 20);
  auto* slider = w->GetObject().AddComponent<UiSlider>();
  // The bar reaches from -100 to 100, so a finger at -50 means (-50 + 100) / 200 = 0.25. The press
  // alone sets the value, before any movement.
  in().PressTouch(0, At(-50, 0));
  Frames(1);
  EXPECT_NEAR(slider->Value(), 0.25f, 1e-4f);
  // The 5 pixels sideways do not count on a horizontal bar: (50 + 100) / 200 = 0.75.
  in().MoveTouch(0, At(50, 5));
  Frames(1);
  EXPECT_NEAR(slider->Value(), 0.75f, 1e-4f);
  // Here the finger has left the collider, yet the pressed slider still follows it; 2.5 by the
  // formula is clamped to 1.
  in().MoveTouch(0, At(400, 5));
  Frames(1);
  EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
}

// A vertical list: a clipping panel 200 high holding items 100 high, from y = 0 down.
class ScrollViews : public UiTest {
 protected:
  ScrollViews() {
    Object* po = AddChild(rt(), &root_object(), "list");
    panel = po->AddComponent<UiPanel>();
    panel->clipping = UiClipping::Clip;
    // Centre and size, so the region reaches from y = 100 down to -100.
    panel->base_clip_region = Vec4(0, 0, 200, 200);
    view = po->AddComponent<UiScrollView>();
    view->movement = ScrollMovement::Vertical;
  }
  void AddItems(int count) {
    for (int i = 0; i < count; ++i) {
      // Centres lie 100 apart and items are 100 high, so they touch without gaps; the first one's
      // top is at +50. They are children of the panel's object and move with it.
      UiWidget* item = Touchable("item" + std::to_string(i), 0, -100.0f * float(i), 200, 100, 0, &panel->GetObject());
      // Drags on an item reach the scroll view through this component. No view is assigned to it,
      // so it has to find the one above it by itself.
      item->GetObject().AddComponent<UiDragScrollView>();
    }
  }
  // Scrolling moves the panel's own object, so its local y is the scroll position; clip_offset
  // moves the other way to hold the region still.
  float ContentY() { return panel->GetObject().GetTransform().LocalPosition().y; }
  UiPanel* panel;
  UiScrollView* view;
};

TEST_F(ScrollViews, ResetPutsTheContentsTopAtThePanelsTopAndMovesKeepTheClipOnScreen) {
  AddItems(4);  // content from +50 down to -350
  // The content's top at +50 has to rise to the region's top at +100, hence a position of 50 and a
  // clip offset of -50.
  view->ResetPosition();
  EXPECT_NEAR(ContentY(), 50, 1e-3f);
  EXPECT_NEAR(panel->clip_offset.y, -50, 1e-3f);
  EXPECT_NEAR(view->GetBounds().Size().y, 400, 1e-3f);
  EXPECT_TRUE(view->ShouldMoveVertically());
  EXPECT_FALSE(view->CanMoveHorizontally());
  // Far past the end. The content's bottom at -350 belongs at the region's bottom at -100, so
  // restricting has to bring y back to 250. A second call finds nothing to correct and returns
  // false.
  view->MoveRelative(Vec3(0, 1000, 0));
  EXPECT_TRUE(view->RestrictWithinBounds(true));
  EXPECT_NEAR(ContentY(), 250, 1e-3f) << "the far end at the panel's bottom";
  EXPECT_FALSE(view->RestrictWithinBounds(true));
}

TEST_F(ScrollViews, ContentShorterThanThePanelIsRestrictedBackToItsStart) {
  AddItems(1);
  view->ResetPosition();
  float start = ContentY();
  // From 50 to -30 the item still lies wholly inside the region, from 20 down to -80, but short
  // content belongs at its start and is moved back there.
  view->MoveRelative(Vec3(0, -80, 0));
  view->RestrictWithinBounds(true);
  EXPECT_NEAR(ContentY(), start, 1e-3f);
}

TEST_F(ScrollViews, DraggingAnItemScrollsAndLettingGoSpringsBackWithinBounds) {
  AddItems(4);
  view->ResetPosition();
  float start = ContentY();
  in().Drag(At(0, 20), At(0, -100), 4);  // pull down past the top
  // One press, four moves and one release take six frames.
  Frames(6);
  EXPECT_LT(ContentY(), start - 50) << "followed the finger past the edge";
  EXPECT_FALSE(view->IsPressed());
  auto* spring = panel->GetObject().GetComponent<SpringPanel>();
  ASSERT_NE(spring, nullptr) << "released out of bounds, it springs back";
  // The spring disables itself on arrival; 600 frames is the limit for getting there.
  EXPECT_TRUE(RunUntil([&] { return !spring->Enabled(); }, 600));
  EXPECT_NEAR(ContentY(), start, 1e-3f);
  EXPECT_EQ(calls.CountOf("item0.click"), 0u) << "a drag is no click";
}

TEST_F(ScrollViews, ADisabledForwarderOrViewPassesNothingOn) {
  AddItems(4);
  view->ResetPosition();
  float start = ContentY();
  panel->GetObject().FindChild("item0")->GetComponent<UiDragScrollView>()->SetEnabled(false);
  // This drag goes up, where there is content left to show, so a working forwarder would have
  // scrolled the view.
  in().Drag(At(0, 20), At(0, 140), 4);
  Frames(6);
  EXPECT_FLOAT_EQ(ContentY(), start);
  view->SetEnabled(false);
  // After the reset, y = -80 lies on item1, whose forwarder is still enabled, so here it is the
  // disabled view that has to ignore the drag.
  in().Drag(At(0, -80), At(0, 40), 4);
  Frames(6);
  EXPECT_FLOAT_EQ(ContentY(), start);
}

}  // namespace
}  // namespace eng
