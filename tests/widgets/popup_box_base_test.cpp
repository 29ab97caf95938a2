// The popup base: hidden at creation with its own touch blocker, the three show and hide
// animations on their timelines, the mask and canClick, sounds, callbacks, destruction,
// and a hide that cuts a show short.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/object.h"
#include "engine/math/rotation.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_tools.h"
#include "tests/widgets/widget_fixture.h"
#include "widgets/popup_box_base.h"

namespace {

using Mode = PopupBoxBase::PopupMode;

// A popup that writes its hooks into the test's call log.
class TracePopup : public PopupBoxBase {
  ENG_COMPONENT(TracePopup, PopupBoxBase)
 public:
  // Shared by all instances, so one test's popups write into one log in the order their hooks run.
  // It is null outside a fixture's lifetime.
  static inline eng::testing::CallLog* log = nullptr;
  eng::UiSprite* Mask() const { return mMask.Get(); }
  eng::Object* Content() const { return mContent.Get(); }

 protected:
  // Each override runs the base hook before it writes, so an entry in the log also means that the
  // base's part of that step has returned.
  void SuperStart() override {
    PopupBoxBase::SuperStart();
    Add("start");
  }
  void OnBeginShow() override {
    PopupBoxBase::OnBeginShow();
    Add("beginShow");
  }
  void OnShowedOver() override {
    PopupBoxBase::OnShowedOver();
    Add("showed");
  }
  void OnBeginHide() override {
    PopupBoxBase::OnBeginHide();
    Add("beginHide");
  }
  void OnHidedOver() override {
    PopupBoxBase::OnHidedOver();
    Add("hided");
  }

 private:
  // The null check lets a hook run when no fixture has set the log; such a call leaves no trace.
  static void Add(const char* what) {
    if (log) log->Add(what);
  }
};

class PopupBase : public widget_test::WidgetTest {
 protected:
  // Set before a test body can make a popup, and cleared in the destructor because `calls` belongs
  // to the base fixture, which is torn down after this class. A hook that runs during that
  // teardown then finds null and not a dying log.
  PopupBase() { TracePopup::log = &calls; }
  ~PopupBase() override { TracePopup::log = nullptr; }

  // "Popup" under UI Root with "content" (a widget holding a button "Btn" at its centre)
  // and "mask"; either part may be left out.
  TracePopup* Make(bool content = true, bool mask = true, bool content_widget = true) {
    // The parts are built first and TracePopup is added last, because adding it is what looks up
    // "content" and "mask" and hides the object. A part added later would already have been
    // reported as missing.
    eng::Object* popup = eng::AddChild(rt(), &Root(), "Popup");
    if (content) {
      eng::Object* body = eng::AddChild(rt(), popup, "content");
      // Off the origin on purpose: the rotate-move test can then tell a return to the content's
      // own place, y 20, from a return to 0. Taps at (10, 20) hit the button's centre.
      body->GetTransform().SetLocalPosition(eng::Vec3(10, 20, 0));
      if (content_widget) body->AddComponent<eng::UiWidget>()->SetDimensions(400, 300);
      auto* sprite = eng::AddWidget<eng::UiSprite>(body, 5, "Btn");
      sprite->SetDimensions(100, 60);
      eng::AddWidgetCollider(&sprite->GetObject());
      button = sprite->GetObject().AddComponent<eng::UiButton>();
      button->on_click.Add([this] { calls.Add("click"); });
    }
    if (mask) eng::AddWidget<eng::UiSprite>(popup, 0, "mask")->SetDimensions(2000, 2000);
    return popup->AddComponent<TracePopup>();
  }
  // The text is captured by value, since the callback runs long after the caller's argument is
  // gone.
  ED_Void Note(std::string what) {
    return [this, what] { calls.Add(what); };
  }

  eng::UiButton* button = nullptr;
};

TEST_F(PopupBase, ANewPopupIsHiddenWithItsBlockerAndCountsWhileItLives) {
  // The count is static and shared by every popup in the process, so the test compares with the
  // value it found and not with zero.
  const int before = PopupBoxBase::PopupCount();
  TracePopup* popup = Make();
  EXPECT_EQ(PopupBoxBase::PopupCount(), before + 1);
  EXPECT_FALSE(popup->GetObject().ActiveSelf());
  EXPECT_TRUE(popup->canClick);
  EXPECT_FALSE(popup->IsShowed());

  eng::Object* blocker = popup->GetObject().FindChild("PopupMenu Event Mask");
  ASSERT_NE(blocker, nullptr);
  EXPECT_EQ(blocker, &popup->EventMask()->GetObject());
  EXPECT_TRUE(blocker->ActiveSelf());
  // Far above the button's depth 5 and the mask's 0, so the blocker is the first to take a touch
  // while it is active.
  EXPECT_EQ(popup->EventMask()->Depth(), 999);
  auto* collider = blocker->GetComponent<eng::UiCollider>();
  ASSERT_NE(collider, nullptr);
  EXPECT_EQ(collider->size, eng::Vec3(9999, 9999, 0));

  // One popup stays hidden and one is shown, since both must give their count back when destroyed.
  TracePopup* shown = Make();
  shown->Show(nullptr);
  Advance(1.0f);
  EXPECT_EQ(PopupBoxBase::PopupCount(), before + 2);
  rt().Destroy(&popup->GetObject());
  rt().Destroy(&shown->GetObject());
  Frames(1);
  EXPECT_EQ(PopupBoxBase::PopupCount(), before);
}

TEST_F(PopupBase, AShowFollowsItsTimelineAndStartsThePopupOnFirstShow) {
  TracePopup* popup = Make();
  Frames(3);
  EXPECT_EQ(calls.Joined(), "");  // inactive: not started
  popup->Show(Note("onshowed"));
  // Show runs beginShow before it returns, while "start" has to wait for a frame in which the
  // object is active.
  EXPECT_EQ(calls.Joined(), "beginShow");
  EXPECT_EQ(SoundKeys(), std::vector<std::string>{"Common:popup"});
  EXPECT_TRUE(popup->GetObject().ActiveSelf());
  EXPECT_TRUE(popup->EventMask()->GetObject().ActiveSelf());
  EXPECT_FALSE(popup->canClick);
  EXPECT_FLOAT_EQ(popup->Content()->GetTransform().LocalScale().x, 0.3f);

  // At 0.55 s the show is still running and at 0.65 s it has ended, so the two checks bracket its
  // length. The hook comes before the caller's callback.
  Advance(0.55f);
  EXPECT_EQ(calls.Joined(), "beginShow start");
  Advance(0.1f);
  EXPECT_EQ(calls.Joined(), "beginShow start showed onshowed");
  EXPECT_TRUE(popup->IsShowed());
  // The blocker goes when the content is done, not when the mask is, so the buttons can be used
  // during the rest of the mask's fade.
  EXPECT_FALSE(popup->EventMask()->GetObject().ActiveSelf());
  EXPECT_FLOAT_EQ(popup->Content()->GetTransform().LocalScale().x, 1.0f);
  EXPECT_LT(popup->Mask()->Alpha(), 0.45f);  // the mask is still fading in
  EXPECT_FALSE(popup->canClick);

  Advance(0.4f);
  EXPECT_FLOAT_EQ(popup->Mask()->Alpha(), 0.45f);
  EXPECT_FALSE(popup->canClick);  // only a hide clears it
}

TEST_F(PopupBase, AHideClearsTheMaskFirstThenHidesAndDestroysAfterItsCallback) {
  TracePopup* popup = Make();
  popup->Show(nullptr, Mode::ScaleOutbackWithAlpha);
  Advance(1.0f);
  calls.Clear();
  // A reference that notices destruction: the callback uses it to see whether the object is hidden
  // yet, and the last check to see that it is gone.
  eng::Ref<eng::Object> object(&popup->GetObject());
  popup->Hide(
      [this, object] {
        calls.Add(std::string("onhide:") + (object && !object->ActiveSelf() ? "hidden" : "visible"));
      },
      true);
  EXPECT_EQ(calls.Joined(), "beginHide");
  EXPECT_EQ(CountOfSound("Common:close"), 1u);
  EXPECT_TRUE(popup->EventMask()->GetObject().ActiveSelf());

  // The mask's fade-out ends between 0.25 and 0.35 s, and its end is what sets canClick. The
  // content is still closing then, so the object stays active.
  Advance(0.25f);
  EXPECT_FALSE(popup->canClick);
  Advance(0.1f);
  EXPECT_TRUE(popup->canClick);  // the mask has faded out
  EXPECT_FLOAT_EQ(popup->Mask()->Alpha(), 0.0f);
  EXPECT_TRUE(object->ActiveSelf());

  Advance(0.3f);
  EXPECT_EQ(calls.Joined(), "beginHide hided onhide:hidden");
  EXPECT_FALSE(object.Alive());
}

TEST_F(PopupBase, AHideDuringAShowCutsItShortAndItsCallbackNeverComes) {
  TracePopup* popup = Make();
  popup->Show(Note("onshowed"));
  Advance(0.3f);
  // Read half way through the show from 0.3 to 1. The usual out-back curve stands at about 1.088
  // there, which gives 0.3 + 0.7 * 1.088 = 1.06, inside the limits below.
  const float scale = popup->Content()->GetTransform().LocalScale().x;
  popup->Hide(Note("onhide"));
  Advance(1.0f);
  // Neither "showed" nor "onshowed" is in the list: the hide drops the show's end together with
  // its callback.
  EXPECT_EQ(calls.Joined(), "beginShow start beginHide hided onhide");
  EXPECT_GT(scale, 1.03f) << "out-back overshoots half way (linear would give 0.65)";
  EXPECT_LT(scale, 1.1f);
  EXPECT_FLOAT_EQ(popup->Content()->GetTransform().LocalScale().x, 0.3f);
  EXPECT_FALSE(popup->GetObject().ActiveSelf());
  EXPECT_TRUE(popup->canClick);
  EXPECT_FLOAT_EQ(popup->Mask()->Alpha(), 0.0f) << "the mask's fade-in was stopped, not left to finish";
}

TEST_F(PopupBase, AShowDuringTheMasksFadeOutStopsItSoTheMaskEndsShownAndBlocking) {
  TracePopup* popup = Make();
  popup->Show(nullptr);
  Advance(1.2f);
  popup->Hide(nullptr);
  // Still inside the mask's fade-out, which needs more than 0.25 s. If the second show left it
  // running, its end would set canClick and leave the mask clear.
  Advance(0.1f);
  popup->Show(nullptr);
  Advance(1.5f);
  EXPECT_FLOAT_EQ(popup->Mask()->Alpha(), 0.45f);
  EXPECT_FALSE(popup->canClick) << "the fade-out's end never came";
}

TEST_F(PopupBase, ADelayedShowWaitsOnItsTimerThenShows) {
  TracePopup* popup = Make();
  popup->Show(2.0f, Note("onshowed"), Mode::ScaleOutbackWithAlpha);
  // The sound marks the moment a show begins. Nothing may happen at 1.95 s, and by 2.05 s the
  // timer has fired.
  Advance(1.95f);
  EXPECT_TRUE(SoundKeys().empty());
  EXPECT_FALSE(popup->GetObject().ActiveSelf());
  Advance(0.1f);
  EXPECT_EQ(SoundKeys(), std::vector<std::string>{"Common:popup"});
  EXPECT_EQ(popup->Mode(), Mode::ScaleOutbackWithAlpha);
  Advance(0.7f);
  EXPECT_EQ(calls.CountOf("onshowed"), 1u);
}

TEST_F(PopupBase, TheAlphaModesFadeTheContentWidget) {
  TracePopup* popup = Make();
  auto* widget = popup->Content()->GetComponent<eng::UiWidget>();
  popup->Show(nullptr, Mode::ScaleOutbackWithAlpha);
  // Show clears the widget itself, before a frame has passed, so the content can't flash up at
  // full alpha.
  EXPECT_FLOAT_EQ(widget->Alpha(), 0.0f);
  Advance(0.25f);
  EXPECT_GT(widget->Alpha(), 0.3f);
  EXPECT_LT(widget->Alpha(), 0.7f);
  Advance(0.4f);
  EXPECT_FLOAT_EQ(widget->Alpha(), 1.0f);
  popup->Hide(nullptr);
  Advance(0.55f);
  EXPECT_FLOAT_EQ(widget->Alpha(), 0.0f);
}

TEST_F(PopupBase, RotateMoveStartsTiltedAndLowAndEndsUprightWhereItWas) {
  TracePopup* popup = Make();
  eng::Transform& t = popup->Content()->GetTransform();
  popup->Show(Note("onshowed"), Mode::RotateMoveWithAlpha);
  // The start pose is set inside Show: 220 below the resting y of 20, that is -200. The tilt of -5
  // degrees reads as 355.
  EXPECT_NEAR(t.LocalPosition().y, 20.0f - 220.0f, 1e-4f);
  EXPECT_NEAR(t.LocalEulerAngles().z, 355.0f, 1e-3f);
  Advance(0.55f);
  EXPECT_EQ(calls.CountOf("onshowed"), 0u);
  Advance(0.1f);
  EXPECT_EQ(calls.CountOf("onshowed"), 1u);
  EXPECT_NEAR(t.LocalPosition().x, 10.0f, 1e-4f);
  EXPECT_NEAR(t.LocalPosition().y, 20.0f, 1e-3f);
  const float z = t.LocalEulerAngles().z;
  // An upright angle may read as just under 360 through rounding. For 359.9995 the smaller of the
  // two distances is 0.0005, which passes.
  EXPECT_NEAR(std::min(z, 360.0f - z), 0.0f, 1e-3f);

  popup->Hide(Note("onhide"));
  Advance(0.7f);
  EXPECT_EQ(calls.CountOf("onhide"), 1u);
  EXPECT_NEAR(t.LocalPosition().y, 20.0f - 220.0f, 1e-3f);
  EXPECT_NEAR(t.LocalEulerAngles().z, 355.0f, 1e-3f);
}

TEST_F(PopupBase, TheBlockerSwallowsTapsWhileAnAnimationRuns) {
  TracePopup* popup = Make();
  popup->Show(nullptr);
  Frames(1);
  // The content scales about this point, so the button lies under the tap at every size and only
  // the blocker can keep the click away.
  in().Tap(At(10, 20));
  Frames(3);
  EXPECT_EQ(calls.CountOf("click"), 0u);
  Advance(0.7f);
  in().Tap(At(10, 20));
  Frames(3);
  EXPECT_EQ(calls.CountOf("click"), 1u);
  popup->Hide(nullptr);
  in().Tap(At(10, 20));
  Frames(3);
  // The count stays at 1 because Hide turns the blocker on at once, before the tap is handled.
  EXPECT_EQ(calls.CountOf("click"), 1u);
}

TEST_F(PopupBase, MissingPartsAreLoggedAndAPopupWithoutContentIsNotShown) {
  TracePopup* no_content = Make(false, true);
  TracePopup* no_mask = Make(true, false);
  // Both messages come from Make, before anything is shown.
  EXPECT_EQ(Logged("Need a content in the gameobject!"), 1u);
  EXPECT_EQ(Logged("Need a mask in the gameobject!"), 1u);

  // Without content the show is refused as a whole: no activation, no sound and no callback, so a
  // caller that waits for the callback waits in vain.
  no_content->Show(Note("onshowed"));
  Advance(1.0f);
  EXPECT_FALSE(no_content->GetObject().ActiveSelf());
  EXPECT_EQ(calls.CountOf("onshowed"), 0u);
  EXPECT_TRUE(SoundKeys().empty());

  // A missing mask costs nothing but the fade. Show and hide still run to their callbacks, and
  // canClick is true at the end although there is no fade-out to set it.
  no_mask->Show(Note("onshowed"));
  Advance(1.0f);
  EXPECT_EQ(calls.CountOf("onshowed"), 1u);
  no_mask->Hide(Note("onhide"));
  Advance(0.7f);
  EXPECT_EQ(calls.CountOf("onhide"), 1u);
  EXPECT_TRUE(no_mask->canClick);

  // An alpha mode without a widget on the content is reported once, and the rest of the animation
  // still ends as shown.
  TracePopup* bare = Make(true, true, false);
  bare->Show(nullptr, Mode::ScaleOutbackWithAlpha);
  EXPECT_EQ(Logged("Need ContentWidget!!!!"), 1u);
  Advance(0.7f);
  EXPECT_TRUE(bare->IsShowed());
}

}  // namespace
