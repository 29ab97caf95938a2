// The interstitial built in code: one at a time, fitted to the picture and the screen, sliding
// in under the mask; the download behind the parental gate opening store and https links only;
// the close sliding it out; a panel gone any way lets the next one in.

#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "framework/native/native_action_codes.h"
#include "services/more_game/interstitial/interstitial_ui_script.h"
#include "services/parent_control/parent_control_script.h"
#include "tests/services/more_game/more_game_fixture.h"

namespace {

// Builds a small canvas scene and runs the interstitial through it by simulated taps and advanced
// time, checking layout, scene order, logs and calls to the native layer. Open hands Create two
// callbacks: one counts and returns the current record, the other counts downloads. A test must
// therefore edit the record before it calls Open. The panel's static isOpened flag outlives a
// test, so the constructor clears it, and a test that opens several panels destroys each one and
// runs a frame before the next. AnswerGate continues from a tap on the download button.
class InterstitialUIScriptTest : public more_game_test::MoreGameTest {
 protected:
  // The safe area is stretched over the whole canvas: anchors 0 to 1 with no size delta. The
  // creation order matters, because Backdrop takes sibling index 0 and Mask index 1, and the
  // layout test expects the panel at 1 with the mask pushed to 2. The mask starts inactive, so
  // finding it active later shows that Create turned it on.
  InterstitialUIScriptTest() {
    InterstitialUIScript::isOpened = false;
    eng::Object* area = rt().CreateObject("SafeArea", &canvas->GetObject());
    safe_area = area->AddComponent<eng::RectTransform>();
    safe_area->SetAnchorMin(eng::Vec2(0.0f));
    safe_area->SetAnchorMax(eng::Vec2(1.0f));
    safe_area->SetSizeDelta(eng::Vec2(0.0f));
    rt().CreateObject("Backdrop", area)->AddComponent<eng::RectTransform>();
    mask = rt().CreateObject("Mask", area);
    mask->AddComponent<eng::RectTransform>();
    mask->SetActive(false);
    record.interstitial = Picture(800, 400);
    record.link = "market://details?id=com.example.game";
  }
  // The size matters as much as the texture itself, since the panel takes its proportions from it:
  // 800 by 400 gives a picture half as high as it is wide.
  eng::Texture2D* Picture(int w, int h) {
    eng::Texture2D* t = eng::Texture2D::Create(rt(), w, h);
    t->SetName("interstitial");
    return t;
  }
  // Both callbacks capture the fixture, so the record is read when the supplier runs. The result
  // is null when Create refuses, and callers that go on to use the panel check for that where a
  // refusal is possible.
  InterstitialUIScript* Open(bool chinese = false) {
    return InterstitialUIScript::Create(
        [this]() -> std::optional<MoreGame::DisplayModel> {
          ++asked;
          return record;
        },
        [this] { ++downloads; }, mask, safe_area, chinese);
  }
  eng::RectTransform* RectOf(const eng::Component* c) { return c->GetObject().GetComponent<eng::RectTransform>(); }
  std::vector<eng::NativeTraffic> Opened() { return layer->CallsWithCode(YxUtilsActionCodes::ACTION_VOID_OPENURL); }
  // Needs a gate already in the scene, so the download must have been tapped first. The wrong
  // answer uses the same three digits in another order, 6 8 0 for 6 0 8, so it is the order that
  // gets tested. The ASSERT leaves only this helper, and the calling test runs on after it.
  void AnswerGate(bool right) {
    ParentControlScript* gate = rt().FindComponent<ParentControlScript>();
    ASSERT_NE(gate, nullptr) << "the download asks a parent first";
    Advance(0.6f);
    // Overwrites the numbers the gate holds, so that the taps below can be known in advance.
    // numBtns is indexed by the digit itself.
    gate->targetNums = {6, 0, 8};
    const std::array<int, 3> digits = right ? std::array<int, 3>{6, 0, 8} : std::array<int, 3>{6, 8, 0};
    for (int d : digits) TapOn(gate->numBtns[static_cast<std::size_t>(d)]->GetObject());
    Advance(0.3f);
  }

  eng::RectTransform* safe_area = nullptr;
  eng::Object* mask = nullptr;
  MoreGame::DisplayModel record;
  // Counts calls of the supplier, which tells a Create that was refused early from one that asked
  // and got nothing usable.
  int asked = 0;
  int downloads = 0;
};

TEST_F(InterstitialUIScriptTest, ThePanelIsFittedToThePictureAndTheScreenAndSlidesInUnderTheMask) {
  // The sizes follow from the two rules below. Landscape: 1024 - 40 = 984 wide, 984 * 400 / 800 =
  // 492 for the picture, plus 75 = 567. Portrait: 1024 - 80 = 944 high, less 75 = 869 for the
  // picture, 869 * 400 / 800 = 434.5 wide. The square screen gives 688, 613 and 306.5 in the same
  // way.
  struct Case {
    const char* what;
    int screen_w, screen_h, picture_w, picture_h;
    bool chinese;
    float width, height, picture_height, start_y;
  };
  // Landscape: 20 px from each side, the picture's aspect over the width, 75 px for the button.
  // Portrait: 40 px from top and bottom, the picture's aspect over the height less those 75 px.
  for (const Case& c : {Case{"landscape", 1024, 768, 800, 400, false, 984, 567, 492, -1000},
                        Case{"portrait", 768, 1024, 400, 800, true, 434.5f, 944, 869, 0},
                        Case{"square, as portrait", 768, 768, 400, 800, false, 306.5f, 688, 613, 0}}) {
    rt().Service<eng::Screen>().SetSize(c.screen_w, c.screen_h);
    // The layout must be brought up to date before Open, because the panel's size is checked right
    // after Create, with no frame between in which a new screen size could reach the safe area.
    canvas->UpdateLayout();
    record.interstitial = Picture(c.picture_w, c.picture_h);
    InterstitialUIScript* panel = Open(c.chinese);
    ASSERT_NE(panel, nullptr) << c.what;
    EXPECT_TRUE(InterstitialUIScript::isOpened);
    eng::RectTransform* rect = RectOf(panel);
    EXPECT_EQ(panel->GetObject().Parent(), &safe_area->GetObject()) << c.what;
    EXPECT_EQ(panel->GetObject().SiblingIndex(), 1) << c.what << ": drawn where the mask was";
    EXPECT_EQ(mask->SiblingIndex(), 2) << c.what << ": the mask covers it";
    EXPECT_TRUE(mask->ActiveSelf());
    // The landscape panel starts below the screen; the portrait one stands in place at once.
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, c.start_y) << c.what;
    EXPECT_FLOAT_EQ(rect->GetRect().width, c.width) << c.what;
    EXPECT_FLOAT_EQ(rect->GetRect().height, c.height) << c.what;
    EXPECT_FLOAT_EQ(RectOf(panel->image.Get())->GetRect().height, c.picture_height) << c.what;
    EXPECT_FLOAT_EQ(RectOf(panel->image.Get())->GetRect().width, c.width) << c.what;
    EXPECT_EQ(RectOf(panel->download.Get())->AnchoredPosition(), eng::Vec2(0, -10)) << c.what;
    // Compares pointers, so the panel must show the very texture it was given and not one left
    // from the previous case.
    EXPECT_EQ(panel->image->Texture().asset.Get(), record.interstitial) << c.what;
    EXPECT_EQ(panel->button_en->GetObject().ActiveSelf(), !c.chinese) << c.what;
    EXPECT_EQ(panel->button_zh->GetObject().ActiveSelf(), c.chinese) << c.what;

    Advance(0.15f);  // half way: out-cubic has covered about 1 - 0.5^3 of the way
    // In landscape the out-cubic curve leaves 0.125 of 1000, so about -125, and the check accepts
    // -190 to -110. The portrait cases start at 0 and need only stay within 40 of it.
    EXPECT_NEAR(rect->AnchoredPosition().y, c.start_y * 0.15f, 40.0f) << c.what;
    EXPECT_TRUE(mask->ActiveSelf()) << c.what;
    Advance(0.2f);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, 0.0f) << c.what;
    EXPECT_FALSE(mask->ActiveSelf()) << c.what << ": the mask goes once the panel is in place";

    // Destroys the object directly instead of tapping the close, so the flag has to fall without
    // the closing slide. The frame after it lets that happen, and without it the next case would
    // get null from Create.
    rt().Destroy(&panel->GetObject());
    Frames(1);
    EXPECT_FALSE(InterstitialUIScript::isOpened) << c.what << ": a panel gone any way lets the next one in";
  }
}

TEST_F(InterstitialUIScriptTest, NothingIsCreatedWithoutAPictureOrWhileAPanelStands) {
  MoreGame::DisplayModel no_picture = record;
  no_picture.interstitial = nullptr;
  // Two ways of having nothing to show: no record at all, and a record whose picture is null. In
  // both the supplier is asked exactly once, the mask stays off and no component is left behind.
  for (const std::optional<MoreGame::DisplayModel>& given : {std::optional<MoreGame::DisplayModel>{},
                                                             std::optional(no_picture)}) {
    int calls = 0;
    EXPECT_EQ(InterstitialUIScript::Create(
                  [&] {
                    ++calls;
                    return given;
                  },
                  {}, mask, safe_area, false),
              nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(mask->ActiveSelf());
    EXPECT_EQ(rt().FindComponent<InterstitialUIScript>(), nullptr);
  }
  // getInterstitial is static and is overwritten by each of these calls, so an empty function
  // replaces the one from the loop above.
  EXPECT_EQ(InterstitialUIScript::Create({}, {}, mask, safe_area, false), nullptr);
  EXPECT_FALSE(InterstitialUIScript::getInterstitial) << "the function given last is kept, none included";

  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(asked, 1);
  // The count staying at 1 shows that the check for a standing panel comes before the supplier is
  // called.
  EXPECT_EQ(Open(), nullptr);
  EXPECT_EQ(asked, 1) << "a second Create while one stands asks nothing";
  EXPECT_EQ(rt().FindComponents<InterstitialUIScript>().size(), 1u);
}

TEST_F(InterstitialUIScriptTest, TheDownloadAsksAParentThenOpensTheStoreLinkOnceAndStaysOpen) {
  InterstitialUIScript* panel = Open();
  // The reference can be asked whether the panel still lives, which the plain pointer cannot tell.
  const eng::Ref<InterstitialUIScript> ref = panel;
  // Longer than the slide in, so the button rests at its final place and the mask is gone before
  // the tap.
  Advance(0.4f);
  TapOn(panel->download->GetObject());
  EXPECT_TRUE(Opened().empty());
  AnswerGate(false);
  EXPECT_TRUE(Opened().empty()) << "a wrong answer opens nothing";
  EXPECT_EQ(downloads, 0);
  Advance(0.5f);  // the shake is over; the gate waits again
  // A wrong answer leaves a gate in the scene, so the helper finds one again without a second tap
  // on the download, and sets its numbers anew.
  AnswerGate(true);
  // Must hold before the first call is read on the next line. One call after two answers means
  // that the wrong one was not counted late.
  ASSERT_EQ(Opened().size(), 1u);
  EXPECT_EQ(Opened()[0].param, record.link);
  EXPECT_EQ(downloads, 1);
  EXPECT_TRUE(ref.Alive());
}

TEST_F(InterstitialUIScriptTest, ALinkThatIsNeitherAStoreLinkNorHttpsIsRefusedWithoutAGate) {
  // A script, plain http and a local file: each has a scheme, so having one is not enough to pass.
  for (const char* link : {"javascript:alert(1)", "http://promo.example/game", "file:///data/x"}) {
    record.link = link;
    InterstitialUIScript* panel = Open();
    ASSERT_NE(panel, nullptr) << link;
    Advance(0.4f);
    TapOn(panel->download->GetObject());
    Frames(1);
    // The link is judged before the gate is made, so a parent is not asked about something that
    // would be refused anyway.
    EXPECT_EQ(rt().FindComponent<ParentControlScript>(), nullptr) << link << ": a gate that leads nowhere";
    EXPECT_TRUE(Opened().empty()) << link;
    EXPECT_EQ(downloads, 0) << link;
    // The refusal is logged as an error with the link in quotes, so the log text is part of what
    // this test fixes.
    EXPECT_TRUE(log().Contains(eng::LogLevel::Error, std::string("not opening \"") + link + "\"")) << link;
    rt().Destroy(&panel->GetObject());
    Frames(1);
  }
}

TEST_F(InterstitialUIScriptTest, TheCloseSlidesThePanelOutAndDestroysIt) {
  InterstitialUIScript* panel = Open();
  const eng::Ref<InterstitialUIScript> ref = panel;
  eng::RectTransform* rect = RectOf(panel);
  Advance(0.4f);
  TapOn(panel->close->GetObject());  // the click arrives, then 0.25 s of the 0.5 s slide
  EXPECT_TRUE(ref.Alive());
  // Both bounds together prove that the panel is caught in mid-slide: it has left its place at 0
  // but has not reached -1000.
  EXPECT_LT(rect->AnchoredPosition().y, -50.0f);
  EXPECT_GT(rect->AnchoredPosition().y, -1000.0f);
  // The flag stays up for the whole slide out, so no second panel can be created over one that is
  // still leaving.
  EXPECT_TRUE(InterstitialUIScript::isOpened);
  // Brings the time since the click to about 0.6 s, past the 0.5 s slide. The panel is gone after
  // this, so its rectangle is not read again.
  Advance(0.35f);
  EXPECT_FALSE(ref.Alive());
  EXPECT_FALSE(InterstitialUIScript::isOpened);
  EXPECT_TRUE(Opened().empty()) << "closing opens nothing";
  EXPECT_NE(Open(), nullptr) << "the next one may come";
}

TEST_F(InterstitialUIScriptTest, WithoutAMaskThePanelStillSlidesIn) {
  // The download callback is empty and the mask null, yet the panel is made and ends at 0 as
  // usual. The scene still has its own mask, which shows that Create works on the one passed in
  // and does not look for another.
  InterstitialUIScript* panel = InterstitialUIScript::Create([this] { return std::optional(record); }, {}, nullptr,
                                                             safe_area, false);
  ASSERT_NE(panel, nullptr);
  Advance(0.4f);
  EXPECT_FLOAT_EQ(RectOf(panel)->AnchoredPosition().y, 0.0f);
  EXPECT_FALSE(mask->ActiveSelf()) << "a mask not given is not touched";
}

}  // namespace
