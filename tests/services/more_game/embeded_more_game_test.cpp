// The embedded more-games icon: its picture and show report, taps and drags, the once-per-tick
// click, the parental gate in front of the dialog, and the corner mark.

#include <gtest/gtest.h>

#include "engine/canvas/canvas_image.h"
#include "framework/app/yx_application.h"
#include "framework/text/i18n.h"
#include "services/more_game/embeded_more_game_script.h"
#include "services/parent_control/parent_control_script.h"
#include "tests/services/more_game/more_game_fixture.h"
#include "widgets/canvas_images/independent_rounded_corners.h"

namespace {

// Codes of the calls that the fixture's layer records; CallsOf counts by them.
constexpr int kShowMoreGameDialog = 25;
constexpr int kReportShow = 145;

class EmbededMoreGameTest : public more_game_test::MoreGameTest {
 protected:
  // The application object is marked persistent and exists before any icon is made.
  EmbededMoreGameTest() {
    eng::Object* app = rt().CreateObject("app");
    rt().MarkPersistent(app);
    app->AddComponent<YxApplication>();
  }
  // Builds the icon as a scene would, with a plain raw image already in place for the script to
  // replace. The corner-mark flag has to be set before the frames run, because the script does its
  // setup in them.
  EmbededMoreGameScript* MakeIcon(bool mark = false) {
    eng::Object* o = rt().CreateObject("icon", &canvas->GetObject());
    auto* rect = o->AddComponent<eng::RectTransform>();
    rect->SetSizeDelta(eng::Vec2(200, 200));
    o->AddComponent<eng::CanvasRawImage>();  // the plain picture the scene gave it
    auto* icon = o->AddComponent<EmbededMoreGameScript>();
    icon->IsShowAdCornerMark = mark;
    Frames(3);
    return icon;
  }
  int CallsOf(int code) {
    int n = 0;
    for (const auto& call : layer->Calls()) n += call.code == code;
    return n;
  }
  std::size_t Gates() { return rt().FindComponents<ParentControlScript>().size(); }
  // Sets the expected digits itself, so the right answer is known: 2, 5, 8 passes and 2, 5, 9
  // fails on its last digit. The wait comes before the taps. A failed ASSERT leaves only this
  // helper, not the test that called it.
  void AnswerGate(bool right) {
    auto* gate = rt().FindComponent<ParentControlScript>();
    ASSERT_NE(gate, nullptr);
    Advance(0.6f);
    gate->targetNums = {2, 5, 8};
    for (int d : {2, 5, right ? 8 : 9}) TapOn(gate->numBtns[static_cast<std::size_t>(d)]->GetObject());
  }
  // Runs no frame when the count is already a multiple of kClickTick. A caller that needs the
  // following tick has to step off the current one first.
  void FramesToNextTick() {
    while (rt().GetClock().FrameCount() % EmbededMoreGameScript::kClickTick != 0) Frames(1);
  }
};

TEST_F(EmbededMoreGameTest, TheIconTakesAWebImageShowsTheDefaultGameAndReportsItsShow) {
  EmbededMoreGameScript* icon = MakeIcon();
  ASSERT_NE(icon->Picture(), nullptr);
  EXPECT_EQ(icon->GetObject().GetComponents<eng::CanvasRawImage>().size(), 1u) << "the plain picture went";
  const eng::Entity* shown = icon->Picture()->Texture().asset.Get();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->GetName(), "vnmoregame_button_default");
  // Three frames have passed by now, so a report sent in each of them would show up as more than
  // one.
  ASSERT_EQ(CallsOf(kReportShow), 1);
  for (const auto& call : layer->Calls()) {
    if (call.code == kReportShow) {
      EXPECT_EQ(call.param, "moregame_butt_game_own");
    }
  }
}

TEST_F(EmbededMoreGameTest, ATapOpensTheDialogOnlyPastTheGateAndTheDialogOpensOnce) {
  EmbededMoreGameScript* icon = MakeIcon();
  TapOn(icon->GetObject());
  EXPECT_EQ(Gates(), 1u) << "the gate stands in front even where the settings would leave it out";
  EXPECT_EQ(CallsOf(kShowMoreGameDialog), 0);
  AnswerGate(false);
  Advance(0.5f);
  EXPECT_EQ(CallsOf(kShowMoreGameDialog), 0) << "a wrong answer opens nothing";
  // The wrong answer left the gate standing, so this second attempt finds it and sets its digits
  // anew.
  AnswerGate(true);
  Advance(0.5f);
  EXPECT_EQ(CallsOf(kShowMoreGameDialog), 1);
  EXPECT_EQ(Gates(), 0u);
}

TEST_F(EmbededMoreGameTest, TwoTapsInOneTickOpenOneGateAndTheNextTickTakesANewTap) {
  EmbededMoreGameScript* icon = MakeIcon();
  FramesToNextTick();
  // One frame past the tick puts the count at 60n+1. The 30 frames below lead to 60n+31, still
  // inside the window, and the next tick is 60n+60.
  Frames(1);
  eng::PointerEventData data;
  // The handler is called directly because a simulated tap takes frames of its own, and both taps
  // have to fall into one tick.
  icon->OnPointerUp(&icon->GetObject(), data);
  icon->OnPointerUp(&icon->GetObject(), data);
  EXPECT_EQ(Gates(), 1u);
  EXPECT_FALSE(icon->isClickable);
  Frames(30);
  icon->OnPointerUp(&icon->GetObject(), data);
  EXPECT_EQ(Gates(), 1u) << "still the same 60-frame window";
  FramesToNextTick();
  EXPECT_TRUE(icon->isClickable);
  icon->OnPointerUp(&icon->GetObject(), data);
  // The first gate was never answered, so it is still there and the new tap adds a second.
  EXPECT_EQ(Gates(), 2u);
}

TEST_F(EmbededMoreGameTest, ADragThatEndsOnTheIconOpensNothing) {
  EmbededMoreGameScript* icon = MakeIcon();
  const eng::Vec2 centre = CentreOf(icon->GetObject());
  in().PressTouch(0, centre);
  Frames(1);
  // Five moves of 12, a frame apart, carry the finger 60 to the side before it is released there.
  for (int i = 1; i <= 5; ++i) {
    in().MoveTouch(0, centre + eng::Vec2(12.0f * float(i), 0));
    Frames(1);
  }
  in().ReleaseTouch(0, centre + eng::Vec2(60, 0));
  Frames(2);
  Advance(0.3f);
  EXPECT_EQ(Gates(), 0u);
  EXPECT_FALSE(icon->isDragged) << "the release clears it";
  EXPECT_TRUE(icon->isClickable) << "a drag does not use up the tick";
  // This also shows that the drag left no state behind that would swallow a real tap.
  TapOn(icon->GetObject());
  EXPECT_EQ(Gates(), 1u) << "the next tap is a tap";
}

TEST_F(EmbededMoreGameTest, TheCornerMarkSitsOnTheLowerLeftCornerInTheEditionsLanguage) {
  // The answer has to be in place before the lookup below, and the lookup before the icon, since
  // the mark picks its picture by the language known at that time.
  layer->SetAnswer(1402, "chinese");
  I18N::Get("SKIP");  // a lookup takes up the channel's language
  EmbededMoreGameScript* icon = MakeIcon(true);
  eng::CanvasRawImage* mark = icon->Marker();
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->GetObject().GetName(), "AdCornerMark");
  EXPECT_EQ(mark->GetObject().Parent(), &icon->GetObject());
  const eng::TextureRef& tex = mark->Texture();
  ASSERT_NE(tex.asset.Get(), nullptr);
  EXPECT_EQ(tex.asset.Get()->GetName(), "adcn");
  auto* rect = mark->GetRectTransform();
  EXPECT_EQ(rect->Pivot(), eng::Vec2(0.0f));
  // The icon is 200 by 200, so its lower left corner lies at (-100, -100) from its centre; with a
  // pivot of zero the mark's own corner sits exactly there.
  EXPECT_EQ(mark->GetTransform().LocalPosition(), eng::Vec3(-100, -100, 0));
  EXPECT_FLOAT_EQ(rect->SizeDelta().x, 60.0f) << "0.3 of the icon's width";
  // The height follows from the width of 60 and the picture's proportions, so the mark is not
  // distorted.
  EXPECT_FLOAT_EQ(rect->SizeDelta().y, 60.0f * float(tex.height) / float(tex.width));
  auto* corners = mark->GetObject().GetComponent<IndependentRoundedCorners>();
  ASSERT_NE(corners, nullptr);
  // Only one of the four values is set, so the other corners stay square.
  EXPECT_EQ(corners->r, eng::Vec4(0, 0, 0, 15));
}

}  // namespace
