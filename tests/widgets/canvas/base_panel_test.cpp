// The canvas panel base: the open and close timelines, the close button, the mask layers
// and the rule that a busy audio source drops a new clip.

#include "widgets/canvas/base_panel.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "tests/widgets/canvas/canvas_widget_fixture.h"

namespace {

// The tests open and close a panel through a subclass that makes its protected routines callable,
// then step the clock and compare scale, position, mask state and played clips. Hooks and
// callbacks write into one shared call log, so its joined text shows their order as well as their
// number. Opening takes 0.5 s and ends in the ready hook; closing takes 0.2 s and ends with the
// panel destroyed, so whatever belongs to the panel must be read before that.
class TestPanel : public BasePanel {
  ENG_COMPONENT(TestPanel, BasePanel)
 public:
  void OpenFrom(eng::Object* target) { StartRoutine(Open(target)); }
  void SetOrigin(eng::Object* origin) { mOrigin = origin; }
  void Say(const std::string& clip) { PlaySound(clip); }
  void Mask(bool open, bool loading) { ChangeMask(open, loading); }
  // OnOpenReady writes through this pointer without a check, so it must be set before an opening
  // can finish.
  eng::testing::CallLog* log = nullptr;

 protected:
  void OnOpenReady() override { log->Add("ready"); }
};

// The panel under test carries the audio source, with the body and both mask layers as its
// children. The close button sits inside the body, so it shrinks and disappears with it.
class BasePanelTest : public canvas_widget_test::CanvasWidgetTest {
 protected:
  BasePanelTest() {
    panel_rect = AddRect("Panel", eng::Vec2(0), eng::Vec2(600, 400));
    eng::Object& o = panel_rect->GetObject();
    o.AddComponent<eng::AudioSource>();
    body = AddRect("container", eng::Vec2(0), eng::Vec2(500, 300), &o);
    mask = AddRect("mask", eng::Vec2(0), eng::Vec2(1024, 768), &o);
    loading = AddRect("loading", eng::Vec2(0), eng::Vec2(1024, 768), &o);
    // The button is offset (200, 100) from the centre of the 1024 x 768 canvas, which puts it at
    // (712, 484), where the tests tap.
    button = AddRect("close", eng::Vec2(200, 100), eng::Vec2(60, 60), &body->GetObject())
                 ->GetObject()
                 .AddComponent<eng::Graphic>();
    // Both layers start hidden, so a visible one must have been switched on by the panel.
    mask->GetObject().SetActive(false);
    loading->GetObject().SetActive(false);
    panel = o.AddComponent<TestPanel>();
    panel->log = &calls;
    panel->container = body;
    panel->maskLayer = mask;
    panel->maskLoadingLayer = loading;
    panel->closeBtn = button;
    panel->OnOpened = [this] { calls.Add("opened"); };
    // The reference is read when the callback runs, so the logged word tells whether the object
    // still existed at that moment.
    panel->OnClosed = [this] { calls.Add(panel_ref.Alive() ? "closed" : "closed-after-destruction"); };
    panel_ref = &o;
  }
  bool MaskOn() { return mask->GetObject().ActiveSelf(); }
  float BodyScale() { return body->GetTransform().LocalScale().x; }

  eng::RectTransform* panel_rect;
  eng::RectTransform* body;
  eng::RectTransform* mask;
  eng::RectTransform* loading;
  eng::Graphic* button;
  TestPanel* panel;
  eng::Ref<eng::Object> panel_ref;
};

TEST_F(BasePanelTest, OpeningFromATargetFliesInWhileTheBodyOvershootsThenReadiesAtHalfASecond) {
  eng::Object* from = rt().CreateObject("from");
  from->GetTransform().SetPosition(eng::Vec3(100, 50, 0));
  Frames(1);
  // The routine runs up to its first wait inside this call, so the checks below need no frame in
  // between.
  panel->OpenFrom(from);
  EXPECT_EQ(calls.Joined(), "opened") << "OnOpened as the animation starts";
  EXPECT_TRUE(MaskOn());
  EXPECT_FLOAT_EQ(BodyScale(), 0.0f);
  EXPECT_EQ(panel_rect->GetTransform().Position(), eng::Vec3(100, 50, 0)) << "placed on the target at once";
  EXPECT_EQ(ClipsPlayed(), std::vector<std::string>{"popup"});

  float peak = 0.0f;
  // The opening began at 1/60 s and ends near 0.517 s, so stopping at about 0.48 s catches the
  // overshoot but not the ready call.
  while (clock().Time() < 0.48f) {
    Frames(1);
    peak = std::max(peak, BodyScale());
  }
  EXPECT_GT(peak, 1.05f) << "out-back overshoots";
  EXPECT_EQ(calls.Joined(), "opened");
  EXPECT_TRUE(MaskOn()) << "touches stay blocked while it animates";
  Advance(0.07f);  // the tween ends at 0.5 s; the routine resumes on the next frame
  EXPECT_EQ(calls.Joined(), "opened ready");
  EXPECT_FALSE(MaskOn());
  EXPECT_FLOAT_EQ(BodyScale(), 1.0f);
  EXPECT_NEAR(panel_rect->AnchoredPosition().x, 0.0f, 1e-3f);
  EXPECT_NEAR(panel_rect->AnchoredPosition().y, 20.0f, 1e-3f) << "20 units above its anchor";
}

TEST_F(BasePanelTest, OpeningWithoutATargetKeepsThePanelWhereItIs) {
  // An offset unlike the usual resting place of (0, 20) would reveal a fly-in that ran without a
  // target.
  panel_rect->SetAnchoredPosition(eng::Vec2(-30, 40));
  Frames(1);
  panel->OpenFrom(nullptr);
  Advance(0.6f);
  EXPECT_EQ(panel_rect->AnchoredPosition(), eng::Vec2(-30, 40));
  EXPECT_EQ(calls.Joined(), "opened ready");
}

TEST_F(BasePanelTest, TheCloseButtonPlaysCloseShakesAndDestroysThePanelAfterItsBodyShrinksHome) {
  eng::Object* origin = rt().CreateObject("origin");
  origin->GetTransform().SetPosition(eng::Vec3(-300, -200, 0));
  panel->SetOrigin(origin);
  Frames(2);  // the start routine wires the button
  in().Tap(eng::Vec2(512 + 200, 384 + 100));
  Frames(3);  // press, release with the click, one step of the shake
  EXPECT_EQ(ClipsPlayed(), std::vector<std::string>{"close"}) << "the busy source drops the closing \"popup\"";
  EXPECT_TRUE(MaskOn());
  EXPECT_NE(button->GetTransform().LocalScale(), eng::Vec3(1)) << "the button shakes";
  // The two equal steps straddle the 0.2 s closing: roughly 0.15 s after the click the panel still
  // lives, and roughly 0.27 s after it the panel is gone.
  Advance(0.12f);
  EXPECT_TRUE(panel_ref.Alive());
  EXPECT_EQ(calls.Joined(), "");
  Advance(0.12f);
  EXPECT_EQ(calls.Joined(), "closed") << "OnClosed runs before the destruction";
  EXPECT_FALSE(panel_ref.Alive());
}

TEST_F(BasePanelTest, ClosingMovesTheBodyToTheOriginAndScalesItToZero) {
  eng::Object* origin = rt().CreateObject("origin");
  origin->GetTransform().SetPosition(eng::Vec3(112, 84, 0));  // the body stands at (512, 384)
  panel->SetOrigin(origin);
  Frames(1);
  panel->Close();
  // Called directly, the close finds the source idle, so "popup" is heard here although a tap on
  // the button suppresses it.
  EXPECT_EQ(ClipsPlayed(), std::vector<std::string>{"popup"});
  Advance(0.1f);
  // Half way in time, with the default ease: on the line from (512, 384) to the origin.
  eng::Vec3 half = body->GetTransform().Position();
  EXPECT_GT(half.x, 112.0f);
  // The path is 400 units long in x, so 412 means that at least a quarter of it is done by half
  // time. The scale limit of 0.75 asks for the same quarter.
  EXPECT_LT(half.x, 412.0f);
  // The body travels (400, 300) in all, so y and x keep the ratio 0.75 at any point of the line,
  // whatever the ease.
  EXPECT_NEAR((half.y - 84) / (half.x - 112), 300.0f / 400.0f, 1e-3f);
  EXPECT_GT(BodyScale(), 0.0f);
  EXPECT_LT(BodyScale(), 0.75f);
  // This stops on the frame where the scale reaches zero. The body must be read here, because the
  // next frame destroys it along with the panel.
  ASSERT_TRUE(RunUntil([&] { return BodyScale() == 0.0f; }));
  EXPECT_NEAR(clock().Time(), 1.0f / 60 + 0.2f, 0.02f);
  EXPECT_EQ(body->GetTransform().Position(), eng::Vec3(112, 84, 0)) << "at the origin when the body is gone";
  Frames(1);
  EXPECT_FALSE(panel_ref.Alive());
}

TEST_F(BasePanelTest, ASecondClipWithinTheFirstIsDroppedAndTheNextAfterItPlays) {
  panel->Say("popup");  // 0.5 s long
  Advance(0.3f);
  panel->Say("close");
  EXPECT_EQ(ClipsPlayed(), std::vector<std::string>{"popup"});
  // At 0.55 s the first clip of 0.5 s is over. The list below holds "close" once, so the request
  // dropped at 0.3 s was not queued for later.
  Advance(0.25f);
  panel->Say("close");
  EXPECT_EQ(ClipsPlayed(), (std::vector<std::string>{"popup", "close"}));
  EXPECT_EQ(panel->mAudioSource()->Clip()->GetName(), "close");
}

TEST_F(BasePanelTest, AMissingClipIsNamedAndAPanelWithoutASourceIsSilent) {
  panel->Say("nothing/here");
  // The message carries the object's name and the requested path, and nothing is played.
  EXPECT_EQ(Logged("BasePanel Panel: no audio clip at nothing/here"), 1u);
  EXPECT_TRUE(ClipsPlayed().empty());

  eng::RectTransform* quiet_rect = AddRect("Quiet", eng::Vec2(0), eng::Vec2(10));
  auto* quiet = quiet_rect->GetObject().AddComponent<TestPanel>();
  // The log is set here too, since this panel is built outside the fixture's constructor.
  quiet->log = &calls;
  quiet->Say("popup");
  quiet->OpenFrom(nullptr);  // no container, no masks: nothing to animate
  EXPECT_TRUE(ClipsPlayed().empty());
}

TEST_F(BasePanelTest, TheLoadingLayerFollowsItsOwnFlagAndEveryAnimationHidesIt) {
  panel->Mask(true, true);
  EXPECT_TRUE(MaskOn());
  EXPECT_TRUE(loading->GetObject().ActiveSelf());
  panel->OpenFrom(nullptr);
  EXPECT_FALSE(loading->GetObject().ActiveSelf());
  // The layer is switched back on in mid-opening, so that hiding it at the end can be told from
  // hiding it at the start.
  panel->Mask(true, true);
  Advance(0.6f);
  EXPECT_FALSE(loading->GetObject().ActiveSelf()) << "the end of the opening hides it too";
  // Here the loading flag is set without the mask flag, and closing hides the layer within the
  // call, before a frame passes.
  panel->Mask(false, true);
  panel->Close();
  EXPECT_FALSE(loading->GetObject().ActiveSelf());
}

TEST_F(BasePanelTest, TheCloseButtonShakesByUpToItsStrengthWhileThePanelCloses) {
  Frames(2);
  in().Tap(eng::Vec2(512 + 200, 384 + 100));
  float widest = 0.0f;
  // The first two frames deliver the press and the release, so about eight remain, some 0.13 s of
  // the 0.2 s closing. The panel and its button therefore still exist on the last pass.
  for (int i = 0; i < 10; ++i) {
    Frames(1);
    // The shake goes both ways around 1, so the absolute difference is kept.
    widest = std::max(widest, std::abs(button->GetTransform().LocalScale().x - 1.0f));
  }
  EXPECT_GT(widest, 0.1f);
  EXPECT_LE(widest, 1.1f);
  // The panel goes after 0.2 s, the button with it; until then the shake runs.
  EXPECT_TRUE(panel_ref.Alive());
}

}  // namespace
