// The more-games buttons: pictures by language, the feature switch from the native side, the
// shown and hidden events of big buttons, the held-back canvas, and the promotion button
// behind the parental gate.

#include <gtest/gtest.h>

#include "engine/canvas/canvas_button.h"
#include "engine/canvas/canvas_image.h"
#include "framework/audio/yx_sound2d.h"
#include "framework/text/i18n.h"
#include "framework/utils/yx_utils.h"
#include "services/more_game/more_game_big_button.h"
#include "services/more_game/more_game_button_script.h"
#include "services/more_game/more_game_ctrl.h"
#include "services/more_game/more_game_ext.h"
#include "services/more_game/more_game_helper.h"
#include "services/more_game/more_wonderfull.h"
#include "services/parent_control/parent_control_script.h"
#include "tests/services/more_game/more_game_fixture.h"

namespace {

// Puts the button components on a test canvas, scripts the native answers by code, and checks
// which objects become active and which calls go out. Much of the behaviour starts with a
// component's first frame or a timer, so the order of setting an answer, adding a component and
// advancing time is part of each test. The promotion test goes furthest: a tap plays a sound and
// raises the parental gate, and only the right digits let the native call through.
constexpr int kMoreGameEnabled = 79;
constexpr int kGamePromo = 7000;

class MoreGameButtonsTest : public more_game_test::MoreGameTest {
 protected:
  // The RectTransform goes on first because tapping and sizing both fetch it from the object.
  eng::Object* Child(eng::Object* parent, const std::string& name) {
    eng::Object* o = rt().CreateObject(name, parent);
    o->AddComponent<eng::RectTransform>();
    return o;
  }
  eng::CanvasRawImage* Picture(eng::Object* parent, const std::string& name) {
    return Child(parent, name)->AddComponent<eng::CanvasRawImage>();
  }
  // Adds each comparison as 0 or 1 over the calls recorded so far, so the result is a total for
  // the test and not a count since the last look.
  int CallsOf(int code) {
    int n = 0;
    for (const auto& call : layer->Calls()) n += call.code == code;
    return n;
  }
};

TEST_F(MoreGameButtonsTest, ButtonsShowTheChinesePictureOnlyInAChineseEdition) {
  struct Case {
    const char* language;
    bool chinese;
  };
  // The last case has a blank language, which must fall back to the English picture instead of
  // showing both or none.
  for (const Case& c : {Case{"english", false}, Case{"chinese", true}, Case{"", false}}) {
    layer->SetAnswer(1402, c.language);
    I18N::Get("SKIP");  // a lookup takes up the channel's new language
    eng::Object* small = Child(&canvas->GetObject(), "small");
    auto* button = small->AddComponent<MoreGameButtonScript>();
    button->zh = Picture(small, "zh");
    button->en = Picture(small, "en");
    // The small button picks its picture inside Show, so it can be checked at once. The big one
    // below has no such call and needs a frame first. Show and Hide return the button itself, so
    // calls can be chained.
    EXPECT_EQ(button->Show(nullptr), button);
    EXPECT_EQ(button->zh->GetObject().ActiveSelf(), c.chinese) << c.language;
    EXPECT_EQ(button->en->GetObject().ActiveSelf(), !c.chinese) << c.language;

    eng::Object* big = Child(&canvas->GetObject(), "big");
    auto* bigButton = big->AddComponent<MoreGameBigButton>();
    bigButton->zh = Picture(big, "zh");
    bigButton->en = Picture(big, "en");
    Frames(1);
    EXPECT_EQ(bigButton->zh->GetObject().ActiveSelf(), c.chinese) << c.language;
    EXPECT_EQ(bigButton->en->GetObject().ActiveSelf(), !c.chinese) << c.language;

    EXPECT_EQ(button->Hide(), button);
    // Hide switches off the whole object, not just its pictures.
    EXPECT_FALSE(small->ActiveSelf());
    rt().Destroy(small);
    rt().Destroy(big);
    Frames(1);
  }
}

TEST_F(MoreGameButtonsTest, EveryBigButtonIsShownOnceAndHiddenOnceWhenItGoes) {
  std::vector<std::string> heard;
  // The listeners are added before the buttons exist, so no announcement can be missed.
  YxUtils::OnMoreGameShow().Add([&] { heard.push_back("show"); });
  YxUtils::OnMoreGameHide().Add([&] { heard.push_back("hide"); });
  eng::Object* a = Child(&canvas->GetObject(), "a");
  a->AddComponent<MoreGameBigButton>();
  eng::Object* b = Child(&canvas->GetObject(), "b");
  b->AddComponent<MoreGameBigButton>();
  // More frames than a start needs, to show that the event is not repeated each frame: two buttons
  // give two shows and no more.
  Frames(3);
  EXPECT_EQ(heard, (std::vector<std::string>{"show", "show"}));
  rt().Destroy(a);
  rt().Destroy(b);
  Frames(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"show", "show", "hide", "hide"}));
}

// The helper checks at 1 s and then every 10 s, so at 1, 11 and 21 s. The answer is changed
// between checks, at 0.5, 1.1 and 11.1 s, and the object must keep its old state until the next
// one. The helper's timer has to go on while its object is inactive, or it could never bring the
// object back.
TEST_F(MoreGameButtonsTest, TheHelperFollowsTheFeatureEveryTenSecondsAndTheCtrlOnlyAtStart) {
  layer->SetAnswer(kMoreGameEnabled, "1");
  eng::Object* helped = Child(&canvas->GetObject(), "helped");
  helped->AddComponent<MoreGameHelper>();
  eng::Object* ctrl = Child(&canvas->GetObject(), "ctrl");
  ctrl->AddComponent<MoreGameCtrl>();
  Advance(0.5f);
  layer->SetAnswer(kMoreGameEnabled, "0");
  Advance(0.6f);  // the first check, at 1 s
  EXPECT_FALSE(helped->ActiveSelf());
  EXPECT_TRUE(ctrl->ActiveSelf()) << "the ctrl asked once, at start, when the feature was on";
  layer->SetAnswer(kMoreGameEnabled, "1");
  Advance(9.8f);  // 10.9 s
  EXPECT_FALSE(helped->ActiveSelf()) << "not before the next check";
  Advance(0.2f);  // 11.1 s: checked while its own object was hidden
  EXPECT_TRUE(helped->ActiveSelf());
  layer->SetAnswer(kMoreGameEnabled, "0");
  // Ends at 21.1 s, just past the third check.
  Advance(10.0f);
  EXPECT_FALSE(helped->ActiveSelf());

  eng::Object* late = Child(&canvas->GetObject(), "late");
  // The answer is still "0" from above, so this ctrl hides its own object within its first frame.
  late->AddComponent<MoreGameCtrl>();
  Frames(1);
  EXPECT_FALSE(late->ActiveSelf()) << "off at its start";
}

TEST_F(MoreGameButtonsTest, TheHeldBackCanvasDrawsHalfASecondAfterStart) {
  eng::Object* o = Child(&canvas->GetObject(), "held");
  auto* inner = o->AddComponent<eng::Canvas>();
  // Added after the canvas, which it disables at once, before any frame has run. The object itself
  // stays active, and only the canvas component is switched off.
  o->AddComponent<MoreGame_Ext>();
  EXPECT_FALSE(inner->Enabled());
  Frames(1);  // starts here
  // 0.45 s falls short of the half second and the next step makes 0.55 s, so the switch is pinned
  // between the two.
  Advance(0.45f);
  EXPECT_FALSE(inner->Enabled());
  Advance(0.1f);
  EXPECT_TRUE(inner->Enabled());
}

TEST_F(MoreGameButtonsTest, ThePromotionButtonWaitsToBeShownAndSendsItsActionOnlyPastTheGate) {
  // Supplies the sound component, so that the click sound checked further down has something to
  // play it.
  MakeLibraryObject()->AddComponent<YxSound2D>();
  eng::Object* o = Child(&canvas->GetObject(), "wonder");
  o->AddComponent<MoreWonderfull>();
  eng::Object* btnObject = Child(o, "button");
  // The size and the Graphic give the tap an area to land on.
  btnObject->GetComponent<eng::RectTransform>()->SetSizeDelta(eng::Vec2(200, 100));
  btnObject->AddComponent<eng::Graphic>();
  auto* button = btnObject->AddComponent<eng::CanvasButton>();
  int earlier = 0;
  // Added before the component has started, so it stands for a listener already on the button.
  // Starting must replace it, not add to it.
  button->on_click.Add([&] { ++earlier; });
  EXPECT_FALSE(o->ActiveSelf()) << "hidden as it is created";
  Frames(2);
  // The component hid its own object, so something else has to show it. The button child was added
  // after the component, and it is still found once the object is active.
  o->SetActive(true);
  Frames(2);
  TapOn(*btnObject);
  EXPECT_EQ(earlier, 0) << "its listeners were replaced";
  EXPECT_EQ(CallsOf(kGamePromo), 0) << "the gate answers first";
  bool heard = false;
  // Looks through all plays for the key, so other sounds before or after it do not matter.
  for (const auto& r : eng::AudioSystem::Of(rt()).Recorder().Plays()) heard |= r.key == "Common:button";
  EXPECT_TRUE(heard);
  auto* gate = rt().FindComponent<ParentControlScript>();
  ASSERT_NE(gate, nullptr);
  Advance(0.6f);
  gate->targetNums = {9, 1, 5};
  for (int d : {9, 1, 5}) TapOn(gate->numBtns[static_cast<std::size_t>(d)]->GetObject());
  ASSERT_EQ(CallsOf(kGamePromo), 1);
  // The list holds calls of other codes too, so the promotion call is picked out by its code. The
  // count above has already made sure that there is exactly one.
  for (const auto& call : layer->Calls()) {
    if (call.code == kGamePromo) {
      EXPECT_EQ(call.param, "");
    }
  }
}

TEST_F(MoreGameButtonsTest, APromotionButtonWithoutAButtonDoesNothing) {
  eng::Object* o = Child(&canvas->GetObject(), "wonder");
  auto* wonder = o->AddComponent<MoreWonderfull>();
  // The object must be shown first, or the component would stay hidden and the missing button
  // would never be met.
  o->SetActive(true);
  Frames(2);
  EXPECT_EQ(wonder->wonderBtn.Get(), nullptr);
  // Stricter than counting one code: no native call of any kind may have been made.
  EXPECT_TRUE(layer->Calls().empty());
}

}  // namespace
