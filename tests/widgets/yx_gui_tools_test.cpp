// The widget tools: the UI root lookups, buttons and sprites from an atlas, fades and tints
// of subtrees, depth shifts, atlas swaps and the two scroll-view moves.

#include <gtest/gtest.h>

#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_springs.h"
#include "engine/ui/ui_tweens.h"
#include "tests/engine/ui/ui_fixture.h"
#include "widgets/yx_gui_tools.h"

namespace {

// Holds two atlases that share the name "icon" while "btn" exists in "Main" alone. The atlas swap
// test depends on that gap, so adding "btn" to the second atlas would break it.
class GuiToolsTest : public eng::UiTest {
 protected:
  GuiToolsTest() {
    atlas = eng::Atlas::Create(rt(), "Main");
    // A sprite is given as name, x, y, width and height, so "btn" is 64 x 32. The button test
    // expects exactly this size on the collider.
    atlas->AddSprite({"btn", 0, 0, 64, 32});
    atlas->AddSprite({"icon", 64, 0, 16, 16});
    other = eng::Atlas::Create(rt(), "Other");
    other->AddSprite({"icon", 0, 0, 16, 16});
  }
  eng::UiWidget* Widget(const std::string& name, eng::Object* parent) {
    return eng::AddWidget<eng::UiWidget>(parent, 0, name);
  }
  eng::Object* Plain(const std::string& name, eng::Object* parent) { return eng::AddChild(rt(), parent, name); }
  static float AlphaOf(eng::Object* o) { return o->GetComponent<eng::UiWidget>()->Alpha(); }

  eng::Atlas* atlas = nullptr;
  eng::Atlas* other = nullptr;
};

// The lookup needs both the right name and an active object, so each condition is broken in turn
// while the other still holds.
TEST_F(GuiToolsTest, TheActiveUiRootIsFoundByNameAndOnlyWhileActive) {
  EXPECT_EQ(YxGuiTools::GetActiveUIRoot(), &root());
  EXPECT_EQ(YxGuiTools::GetActiveUIRootGameObject(), &root_object());
  root_object().SetActive(false);
  EXPECT_EQ(YxGuiTools::GetActiveUIRoot(), nullptr);
  EXPECT_EQ(YxGuiTools::GetActiveUIRootGameObject(), nullptr);
  root_object().SetActive(true);
  rt().CreateObject("UI Root ");  // a near namesake does not count
  // The real root is active again and still carries its UiRoot component. With its name changed, a
  // null result shows that the name decides, and that the trailing space of the other object is
  // not trimmed away.
  root_object().SetName("Root");
  EXPECT_EQ(YxGuiTools::GetActiveUIRoot(), nullptr);
}

// The button object carries the collider and the UiButton, while the picture is a child named
// after the sprite. That is why the sprite is looked up with FindChild and compared with the
// button's tween target.
TEST_F(GuiToolsTest, AddButtonBuildsAWorkingButtonWithACollideOfTheAtlasSpritesSize) {
  eng::Object* menu = Plain("menu", &root_object());
  auto* target = Touchable("receiver", 400, 300);
  eng::Object* bound = YxGuiTools::AddButton(menu, atlas, "btn", 3, target->GetObject().GetComponent<eng::TouchProbe>(),
                                             "OnClick");
  // Without a receiver and method name the click list stays empty, which is checked below.
  eng::Object* unbound = YxGuiTools::AddButton(menu, atlas, "btn");
  ASSERT_NE(bound, nullptr);
  EXPECT_EQ(bound->GetName(), "btn");
  EXPECT_TRUE(bound->ActiveSelf());
  auto* sprite = bound->FindChild("btn")->GetComponent<eng::UiSprite>();
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->Depth(), 3);
  EXPECT_EQ(sprite->Width(), 64);
  EXPECT_EQ(bound->GetComponent<eng::UiButton>()->tween_target.Get(), &sprite->GetObject());
  EXPECT_EQ(bound->GetComponent<eng::UiCollider>()->size, eng::Vec3(64, 32, 0));
  // The widget is made larger than its atlas entry to tell the two sizes apart: the collider must
  // stay at 64 x 32 and not follow to 200 x 200.
  sprite->SetDimensions(200, 200);
  EXPECT_EQ(bound->GetComponent<eng::UiCollider>()->size, eng::Vec3(64, 32, 0)) << "the atlas size, not the widget's";
  EXPECT_TRUE(unbound->GetComponent<eng::UiButton>()->on_click.Empty());

  in().Tap(At(0, 0));
  Frames(2);
  EXPECT_EQ(calls.Joined(), "receiver.click") << "the click list ran";
}

// The source is resized to 40 x 50 although "icon" is 16 x 16 in the atlas, so the copy's size
// must come from the widget. Its depth comes from the argument: 7, not the source's 1.
TEST_F(GuiToolsTest, CloneSpriteCopiesAtlasSpriteAndSizeAndAppendsCloneToTheName) {
  eng::UiSprite* source = YxGuiTools::AddSprite(&root_object(), atlas, "icon", 1);
  source->GetObject().SetName("Star");
  source->SetDimensions(40, 50);
  eng::Object* shelf = Plain("shelf", &root_object());
  eng::UiSprite* copy = YxGuiTools::CloneSprite(source, shelf, 7);
  EXPECT_EQ(copy->GetObject().GetName(), "Star(Clone)");
  EXPECT_EQ(copy->GetObject().Parent(), shelf);
  EXPECT_EQ(copy->GetAtlas(), atlas);
  EXPECT_EQ(copy->SpriteName(), "icon");
  EXPECT_EQ(copy->Width(), 40);
  EXPECT_EQ(copy->Height(), 50);
  EXPECT_EQ(copy->Depth(), 7);
}

// The fade covers the subtree, but the switch-off hangs on one widget, searched for from the top
// down through first children. Here that path is top, then "first", and ends without a widget, so
// "second" fades to 0 and nothing is deactivated.
TEST_F(GuiToolsTest, FadeOutDeactivatesOnlyThroughTheFirstWidgetOnTheFirstChildPath) {
  // top (no widget) -> first (no widget, no children), second (widget)
  eng::Object* top = Plain("top", &root_object());
  Plain("first", top);
  eng::UiWidget* second = Widget("second", top);
  YxGuiTools::FadeOutChildren(top, 0.5f);
  Advance(1.0f);
  EXPECT_FLOAT_EQ(second->Alpha(), 0.0f);
  EXPECT_TRUE(top->ActiveSelf()) << "the first-child path met no widget";
  EXPECT_TRUE(second->GetObject().ActiveSelf());
}

TEST_F(GuiToolsTest, FadeOutOfAWidgetOnTheObjectItselfDeactivatesItWhenThatFadeEnds) {
  eng::UiWidget* top = Widget("top", &root_object());
  eng::UiWidget* child = Widget("child", &top->GetObject());
  // This starts a 0.5 s fade on both widgets; the switch-off belongs to the one on the top object.
  YxGuiTools::FadeOutChildren(&top->GetObject(), 0.5f);
  // A slower fade below, started apart, neither holds the deactivation back nor is cut short.
  YxGuiTools::FadeOutChildren(&child->GetObject(), 2.0f, false, false);
  // The two steps straddle the end of the top's fade: at 0.3 s it is still running, at 0.6 s the
  // 0.5 s are over and the object must be off.
  Advance(0.3f);
  EXPECT_TRUE(top->GetObject().ActiveSelf());
  Advance(0.3f);
  EXPECT_FALSE(top->GetObject().ActiveSelf());
  EXPECT_FLOAT_EQ(top->Alpha(), 0.0f);
  EXPECT_TRUE(child->GetObject().ActiveSelf()) << "only the object itself is switched off";
  // Now 2.6 s have passed, beyond the child's 2.0 s fade. It reaches 0 although its parent went
  // inactive on the way, so fades do not depend on the object being active.
  Advance(2.0f);
  EXPECT_FLOAT_EQ(child->Alpha(), 0.0f);
}

// The inactive state of the faded object cancels the whole call: no alpha changes, and the
// separate object named as the one to deactivate stays active too. The 0.5 s wait is well past the
// 0.2 s fade, so a late effect would show.
TEST_F(GuiToolsTest, FadeOutOfAnInactiveObjectTouchesNothing) {
  eng::UiWidget* top = Widget("top", &root_object());
  eng::UiWidget* child = Widget("child", &top->GetObject());
  eng::Object* other_target = Plain("elsewhere", &root_object());
  top->GetObject().SetActive(false);
  YxGuiTools::FadeOutChildren(&top->GetObject(), 0.2f, true, true, other_target);
  Advance(0.5f);
  EXPECT_FLOAT_EQ(top->Alpha(), 1.0f);
  EXPECT_FLOAT_EQ(child->Alpha(), 1.0f);
  EXPECT_TRUE(other_target->ActiveSelf());
}

// Three widgets separate the cases: the inactive top is switched on, the active child fades with
// it, and the child that is inactive by itself keeps both its state and its alpha.
TEST_F(GuiToolsTest, FadeInActivatesOnlyTheTopAndLeavesInactiveDescendantsAlone) {
  eng::UiWidget* top = Widget("top", &root_object());
  eng::UiWidget* shown = Widget("shown", &top->GetObject());
  eng::UiWidget* hidden = Widget("hidden", &top->GetObject());
  hidden->GetObject().SetActive(false);
  top->GetObject().SetActive(false);

  // With the last argument false the call may not switch the object on, and since it is inactive
  // it is not faded either: alpha stays 1 and is not reset to 0.
  YxGuiTools::FadeInChildren(&top->GetObject(), 0.5f, true, false);
  EXPECT_FALSE(top->GetObject().ActiveSelf()) << "active false on an inactive object does nothing";
  EXPECT_FLOAT_EQ(top->Alpha(), 1.0f);

  YxGuiTools::FadeInChildren(&top->GetObject(), 0.5f);
  EXPECT_TRUE(top->GetObject().ActiveSelf());
  EXPECT_FLOAT_EQ(top->Alpha(), 0.0f) << "starts transparent at once";
  EXPECT_FLOAT_EQ(shown->Alpha(), 0.0f);
  EXPECT_FALSE(hidden->GetObject().ActiveSelf());
  EXPECT_FLOAT_EQ(hidden->Alpha(), 1.0f) << "unfaded";
  Advance(0.6f);
  EXPECT_FLOAT_EQ(top->Alpha(), 1.0f);
  EXPECT_FLOAT_EQ(shown->Alpha(), 1.0f);
}

TEST_F(GuiToolsTest, TintReachesInactiveWidgetsAndStopsTweensBoundToTheWidgetButNotOtherFades) {
  eng::UiWidget* top = Widget("top", &root_object());
  eng::UiWidget* off = Widget("off", &top->GetObject());
  off->GetObject().SetActive(false);
  // Five seconds is far longer than the test waits, so this tween can only be done at the check
  // below because the tint stopped it.
  eng::Tween& bound = eng::ColorTo(eng::TweenManager::Of(rt()), top, eng::Color::kBlue, 5.0f);
  eng::TweenHandle bound_handle = bound.Handle();
  YxGuiTools::TintToChildren(&top->GetObject(), eng::Color::kRed, 0.25f);
  EXPECT_TRUE(bound_handle->IsDone()) << "the widget's own tween was stopped";
  Advance(0.5f);
  EXPECT_EQ(top->GetColor(), eng::Color::kRed);
  EXPECT_EQ(off->GetColor(), eng::Color::kRed);

  // A fade started here is bound to the widget too: a later tint stops it.
  YxGuiTools::FadeOutChildren(&top->GetObject(), 1.0f, true, false);
  // The fade-out is 0.2 s into its 1.0 s when the green tint starts. The next wait brings the
  // total to 1.2 s, past the fade's own end, so a fade left running would have had time to make
  // the widget transparent.
  Advance(0.2f);
  YxGuiTools::TintToChildren(&top->GetObject(), eng::Color::kGreen, 0.1f);
  Advance(1.0f);
  EXPECT_EQ(top->GetColor(), eng::Color::kGreen);
}

// First the fade-in arrives 0.2 s into a 0.5 s fade-out and stops it. The wait of 1.0 s goes past
// the moment the fade-out would have switched the object off, so an active object proves that the
// deactivation went with the tween.
TEST_F(GuiToolsTest, AFadeInStopsARunningFadeOutAndItsDeactivation) {
  eng::UiWidget* top = Widget("top", &root_object());
  YxGuiTools::FadeOutChildren(&top->GetObject(), 0.5f);
  Advance(0.2f);
  YxGuiTools::FadeInChildren(&top->GetObject(), 0.3f);
  Advance(1.0f);
  EXPECT_TRUE(top->GetObject().ActiveSelf());
  EXPECT_FLOAT_EQ(top->Alpha(), 1.0f);
  // Without stopping, the earlier fade-out still runs to its end beside the fade-in.
  YxGuiTools::FadeOutChildren(&top->GetObject(), 0.5f);
  Advance(0.2f);
  // Passing false keeps the old fade alive. The fade-in ends at 0.3 s, the fade-out at 0.5 s, and
  // the latter still deactivates the object.
  YxGuiTools::FadeInChildren(&top->GetObject(), 0.1f, false);
  Advance(1.0f);
  EXPECT_FALSE(top->GetObject().ActiveSelf());
}

// Depths are shifted, not set: 2 and 5 become 12 and 15, which keeps the order inside the subtree.
// The second sprite is inactive to show that both walks reach such objects.
TEST_F(GuiToolsTest, DepthShiftsAndAtlasSwapsVisitTheWholeSubtree) {
  eng::UiSprite* a = YxGuiTools::AddSprite(&root_object(), atlas, "icon", 2);
  eng::UiSprite* b = YxGuiTools::AddSprite(&a->GetObject(), atlas, "btn", 5);
  b->GetObject().SetActive(false);
  YxGuiTools::SetChildrenZOrder(&a->GetObject(), 10);
  EXPECT_EQ(a->Depth(), 12);
  EXPECT_EQ(b->Depth(), 15);
  YxGuiTools::ChangeChildrenUISpriteAtlas(&a->GetObject(), other);
  EXPECT_EQ(a->GetAtlas(), other);
  EXPECT_EQ(b->GetAtlas(), atlas) << "the new atlas has no \"btn\"";
  // A null subtree must be accepted quietly; the test passes if the call returns.
  YxGuiTools::ChangeChildrenUISpriteAtlas(nullptr, other);
}

// Builds lists with round numbers so that the expected offsets can be worked out by hand. Tests
// read the position after List returns and compare against that start, not against absolute
// coordinates.
class ScrollToolsTest : public GuiToolsTest {
 protected:
  // A list in a 200 x 200 clipping panel with `items` items of 100 units along its axis.
  eng::UiScrollView* List(int items, eng::ScrollMovement movement = eng::ScrollMovement::Vertical) {
    eng::Object* o = Plain("list", &root_object());
    auto* panel = o->AddComponent<eng::UiPanel>();
    panel->clipping = eng::UiClipping::Clip;
    // The region is centred on the panel, so it reaches from -100 to 100 on both axes.
    panel->base_clip_region = eng::Vec4(0, 0, 200, 200);
    auto* view = o->AddComponent<eng::UiScrollView>();
    view->movement = movement;
    for (int i = 0; i < items; ++i) {
      eng::UiWidget* w = Widget("item" + std::to_string(i), o);
      if (movement == eng::ScrollMovement::Vertical) {
        w->SetDimensions(200, 100);
        // Item 0 is centred at 50 and its top edge meets the panel's top at 100. With four items
        // the last is centred at -250 and ends at -300: 400 units of content, 200 of them below
        // the panel.
        w->GetTransform().SetLocalPosition(eng::Vec3(0, 50 - 100 * i, 0));
      } else {
        w->SetDimensions(100, 200);
        // The same layout turned sideways: item 0 starts at the left edge, -100, and later items
        // follow to the right.
        w->GetTransform().SetLocalPosition(eng::Vec3(-50 + 100 * i, 0, 0));
      }
    }
    // Puts the view at its start once the items are in place, so the position read by a test is
    // the resting one.
    view->ResetPosition();
    return view;
  }
  static float Y(eng::UiScrollView* v) { return v->GetTransform().LocalPosition().y; }
  static float X(eng::UiScrollView* v) { return v->GetTransform().LocalPosition().x; }
};

// The fraction is of the whole content: 0.25 of 400 moves 100 units. A further 1.0 would ask for
// 400 more, but only 100 of the 200-unit overflow are left, so the view stops at 200.
TEST_F(ScrollToolsTest, MoveScrollViewGoesAFractionForwardButNeverPastTheEnd) {
  eng::UiScrollView* view = List(4);  // 400 units in a 200-unit panel
  const float start = Y(view);
  YxGuiTools::MoveScrollView(view, 0.0f, 100.0f);
  Advance(1.0f);
  EXPECT_NEAR(Y(view), start, 1e-3f);
  YxGuiTools::MoveScrollView(view, 0.25f, 100.0f);
  Advance(1.0f);
  EXPECT_NEAR(Y(view), start + 100.0f, 1e-3f);
  YxGuiTools::MoveScrollView(view, 1.0f, 100.0f);
  Advance(1.0f);
  EXPECT_NEAR(Y(view), start + 200.0f, 1e-3f) << "the overflow, not the whole extent";
}

// Two items fill the 200-unit panel exactly, so the overflow is 0 and even a full fraction may not
// move the view.
TEST_F(ScrollToolsTest, MoveScrollViewLeavesContentThatFitsAtTheStart) {
  eng::UiScrollView* view = List(2);
  const float start = Y(view);
  YxGuiTools::MoveScrollView(view, 1.0f, 100.0f);
  Advance(1.0f);
  EXPECT_NEAR(Y(view), start, 1e-3f);
}

// The jump is checked with no time advanced. At 0.3 s the 0.5 s delay still holds the view at the
// far end; at 1.3 s the spring has had 0.8 s to bring it back.
TEST_F(ScrollToolsTest, TheScrollHintShowsTheFarEndThenSpringsBackAfterItsDelay) {
  eng::UiScrollView* view = List(4);
  const float start = Y(view);
  YxGuiTools::ScrollViewAutoScroll(view, 100.0f, 0.5f);
  EXPECT_NEAR(Y(view), start + 200.0f, 1e-3f) << "the far end, at once";
  Advance(0.3f);
  EXPECT_NEAR(Y(view), start + 200.0f, 1e-3f);
  Advance(1.0f);
  EXPECT_NEAR(Y(view), start, 1e-3f);
}

// With 100 units in a 200-unit panel there is no far end to show, so the position does not change,
// yet the SpringPanel is still added.
TEST_F(ScrollToolsTest, TheScrollHintOnAShortListIsOnlyTheSpringBack) {
  eng::UiScrollView* view = List(1);
  const float start = Y(view);
  YxGuiTools::ScrollViewAutoScroll(view, 100.0f);
  EXPECT_NEAR(Y(view), start, 1e-3f) << "moved and restricted back at once";
  EXPECT_NE(view->GetObject().GetComponent<eng::SpringPanel>(), nullptr);
}

// Forward on a horizontal list is towards -x: the content moves left to show what follows.
TEST_F(ScrollToolsTest, OnAHorizontalListMoveAndHintGoLeftwards) {
  // Mirrors the vertical list, so the same fractions give the same distances with the sign
  // reversed.
  eng::UiScrollView* view = List(4, eng::ScrollMovement::Horizontal);  // 400 units in 200
  const float start = X(view), start_y = Y(view);
  YxGuiTools::MoveScrollView(view, 0.25f, 100.0f);
  Advance(1.0f);
  EXPECT_NEAR(X(view), start - 100.0f, 1e-3f);
  YxGuiTools::MoveScrollView(view, 1.0f, 100.0f);
  Advance(1.0f);
  EXPECT_NEAR(X(view), start - 200.0f, 1e-3f) << "the overflow, not the whole extent";
  EXPECT_NEAR(Y(view), start_y, 1e-3f);

  // The view is already at the far end from the move before, so the hint leaves it there first and
  // then returns it to the start, not to where the hint began.
  YxGuiTools::ScrollViewAutoScroll(view, 100.0f, 0.5f);
  EXPECT_NEAR(X(view), start - 200.0f, 1e-3f) << "the far end, at once";
  Advance(1.5f);
  EXPECT_NEAR(X(view), start, 1e-3f);
}

}  // namespace
