// The message overlay, the frame counter and the quality manager.

#include <gtest/gtest.h>

#include "engine/render/screen.h"
#include "framework/app/quality_manager.h"
#include "framework/behaviours/debug_overlays.h"
#include "framework/behaviours/dev_draw.h"
#include "tests/framework/basics_fixture.h"

// Checks the overlay through the labels and lines it draws, the frame counter through its GuiText,
// and the quality manager through its current level. The static ScreenDebug calls go to the log
// and also to the overlay component, so a test makes one first with Overlay(). The struct here
// forwards to two quality manager functions for the last test. Most checks depend on exact sums of
// frame time, because messages, lines and the counter all work by elapsed seconds.
struct QualityManagerAccess {
  static void AutoDetect(QualityManager& q) { q.AutoDetectQuality(); }
  static void EnableFx(const std::vector<eng::Ref<eng::Component>>& fx, bool on) { QualityManager::EnableFx(fx, on); }
};

namespace {

class DebugOverlaysTest : public basics_test::BasicsTest {
 protected:
  ScreenDebug* Overlay() {
    auto* overlay = rt().CreateObject("overlay")->AddComponent<ScreenDebug>();
    // One frame, so that the component has started before a test sends it messages.
    Frames(1);
    return overlay;
  }
};

TEST_F(DebugOverlaysTest, LinesTakeTheLatestColourAndClearTogether) {
  ScreenDebug* overlay = Overlay();
  // The object is destroyed later in the test; a Ref turns false then, where a plain pointer could
  // not be checked.
  eng::Ref<eng::Object> object(&overlay->GetObject());
  rt().Service<eng::Screen>().SetSize(800, 600);
  ScreenDebug::Log("first");
  ScreenDebug::LogError("second");
  EXPECT_TRUE(log().Contains(eng::LogLevel::Info, "first"));
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "second"));

  overlay->Display();
  const auto& labels = ImmediateGui::Of(rt()).Labels();
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0].text, "first");
  EXPECT_EQ(labels[0].color, eng::Color::kRed) << "the colour of the latest call";
  EXPECT_EQ(labels[1].color, eng::Color::kRed);
  // On a screen 600 high the first line is at 600 - 50 = 550 and the second 30 less, at 520.
  EXPECT_EQ(labels[0].area, eng::Rect(0, 550, 800, 600));
  EXPECT_EQ(labels[1].area, eng::Rect(0, 520, 800, 600));
  EXPECT_EQ(labels[0].fontSize, 20);

  Advance(2.5f);
  EXPECT_EQ(overlay->Messages().size(), 2u);
  Advance(1.0f);
  EXPECT_FALSE(object) << "cleared after 3 s, and gone with AutoDestroy";
}

TEST_F(DebugOverlaysTest, TheClearClockIsNotRestartedByNewMessages) {
  ScreenDebug* overlay = Overlay();
  // Keeps the object after the messages are cleared, so that it can be inspected and used again.
  overlay->AutoDestroy = false;
  Advance(2.9f);
  ScreenDebug::LogWarning("late");
  EXPECT_EQ(ScreenDebug::debugColor(), eng::Color::kYellow);
  // 2.9 + 0.2 = 3.1 s passes the 3 s period, so the warning goes after only 0.2 s on display.
  Advance(0.2f);
  EXPECT_TRUE(overlay->Messages().empty()) << "gone with the period it arrived in";
  ScreenDebug::Log("next", 1.0f);
  Advance(1.1f);
  EXPECT_TRUE(overlay->Messages().empty()) << "the latest duration sets the period";
  EXPECT_TRUE(overlay->GetObject().ActiveSelf());
}

TEST_F(DebugOverlaysTest, DrawLineRecordsTheLineAndDrawsIt) {
  ScreenDebug* overlay = Overlay();
  // The first argument is the end of the line and the second its start, as the recorded values
  // show; swapping them would reverse the line.
  ScreenDebug::DrawLine({1, 0, 0}, {0, 0, 0}, eng::Color::kGreen, 2.0f);
  ASSERT_EQ(overlay->LineMessages().size(), 1u);
  EXPECT_EQ(overlay->LineMessages()[0].start, eng::Vec3(0));
  EXPECT_EQ(overlay->LineMessages()[0].end, eng::Vec3(1, 0, 0));
  EXPECT_EQ(ScreenDebug::lineColor(), eng::Color::kGreen);
  ASSERT_EQ(DebugDraw::Of(rt()).Lines().size(), 1u);
  EXPECT_EQ(DebugDraw::Of(rt()).Lines()[0].color, eng::Color::kGreen);
  // Just past the 2 s duration given with the line.
  Advance(2.1f);
  EXPECT_TRUE(DebugDraw::Of(rt()).Lines().empty());
}

TEST_F(DebugOverlaysTest, WithoutAnOverlayMessagesGoOnlyToTheLog) {
  ScreenDebug::Log("alone");
  EXPECT_TRUE(log().Contains(eng::LogLevel::Info, "alone"));
  // The absent overlay is itself logged as an error, next to the message.
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "No Instance"));
}

TEST_F(DebugOverlaysTest, TheFrameCounterShowsTheMeanRateEveryInterval) {
  eng::Object* o = rt().CreateObject("FPS Counter");
  auto* text = o->AddComponent<GuiText>();
  o->AddComponent<FPS>();
  // Frame times exact in binary, so the interval ends on a frame.
  Frames(16, 1.0f / 32.0f);
  // 16 frames of 1/32 s make exactly the 0.5 s interval.
  EXPECT_EQ(text->text, "FPS - 32.00");
  EXPECT_TRUE(o->Persistent());
  // Emptied so that the next write by the counter can be noticed.
  text->text.clear();
  Frames(8, 1.0f / 64.0f);
  // 8/64 + 11/32 = 0.46875 s, one frame of 1/32 s short of the interval. The result averages the
  // rates of the frames, giving 44.80; frames divided by time would give 20 / 0.5 = 40.
  Frames(11, 1.0f / 32.0f);
  EXPECT_EQ(text->text, "") << "not yet 0.5 s";
  Frames(1, 1.0f / 32.0f);
  EXPECT_EQ(text->text, "FPS - 44.80") << "the mean of the per-frame rates: (8 x 64 + 12 x 32) / 20";

  // With game time stopped the interval still ends after 0.5 s of frames, so it does not run on
  // scaled time, while the rate shown drops to zero.
  clock().SetTimeScale(0);
  Frames(16, 1.0f / 32.0f);
  EXPECT_EQ(text->text, "FPS - 0.00");
}

TEST_F(DebugOverlaysTest, TheFrameCounterWithoutTextSwitchesItselfOff) {
  // No GuiText is added beside it, so the counter has nowhere to write; it logs that and disables
  // itself.
  auto* counter = rt().CreateObject("bare")->AddComponent<FPS>();
  Frames(1);
  EXPECT_FALSE(counter->Enabled());
  EXPECT_TRUE(log().Contains(eng::LogLevel::Info, "GuiText"));
}

TEST_F(DebugOverlaysTest, QualityDetectionAlwaysGivesLowAndEffectSwitchesSkipWhatIsGone) {
  auto* quality = rt().CreateObject("quality")->AddComponent<QualityManager>();
  // Medium is the starting level, both in the component and in the static value; detection then
  // lowers the component's to Low.
  EXPECT_EQ(quality->currentQuality, QualityManager::Quality::Medium);
  EXPECT_EQ(QualityManager::quality(), QualityManager::Quality::Medium);
  QualityManagerAccess::AutoDetect(*quality);
  EXPECT_EQ(quality->currentQuality, QualityManager::Quality::Low);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Info, "Android Low ANDROID"));

  auto* fx = rt().CreateObject("fx")->AddComponent<GuiText>();
  auto* gone = rt().CreateObject("gone")->AddComponent<GuiText>();
  std::vector<eng::Ref<eng::Component>> list{eng::Ref<eng::Component>(fx), eng::Ref<eng::Component>(gone)};
  // Leaves an empty reference in the list, which EnableFx has to step over while still switching
  // the living one.
  rt().DestroyImmediate(&gone->GetObject());
  QualityManagerAccess::EnableFx(list, false);
  EXPECT_FALSE(fx->Enabled());
}

}  // namespace
