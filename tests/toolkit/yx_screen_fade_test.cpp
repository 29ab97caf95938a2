// The screen fade: the camera flash, fades in and out with and without time and wait, the
// colour's own alpha ignored, a second fade on a standing overlay, and the picture's fit.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/object.h"
#include "engine/render/capture.h"
#include "engine/render/material.h"
#include "tests/source_tree.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/yx_screen_fade.h"

namespace {

using Mode = YxScreenFade::FadeMode;
using toolkit_test::kRed;

// Shows overlays and checks them in two ways: the alpha on the fade's material, and the colour
// that a screen capture has at its centre. Completion callbacks go into the call log with their
// frame number, so both their count and their timing can be compared.
class ScreenFade : public toolkit_test::ToolkitTest {
 protected:
  // The delegate holds its text and flag by value but refers to the fixture for the log and clock.
  // With release set, the overlay is released from inside its own callback.
  YxScreenFade::OnCompleteDelegate Note(std::string what, bool release = false) {
    return [this, what, release](YxScreenFade* fade) {
      calls.Add(what + "@" + std::to_string(clock().FrameCount()));
      if (release) fade->Release();
    };
  }
  static float Alpha(YxScreenFade* fade) { return fade->FadeMaterial()->GetMainColor().a; }
  // What the screen shows at its centre.
  eng::Color Centre() { return eng::CaptureScreen(rt()).GetPixel(512, 384); }
};

TEST_F(ScreenFade, TheCameraFlashIsBlackAtOnceClearsInHalfASecondAndGoes) {
  YxScreenFade* fade = YxScreenFade::ShowScreenFade(Mode::FadeOut, eng::Color(0, 0, 0, 1), 0.5f, Note("done", true));
  ASSERT_NE(fade, nullptr);
  // A depth of 100 draws the overlay after cameras of lower depth, and so over them.
  EXPECT_EQ(fade->GetObject().GetComponent<eng::Camera>()->depth, 100.0f);
  // A Ref can be asked whether the object still lives after the overlay has been destroyed, when
  // the plain pointer can no longer be used.
  eng::Ref<eng::Object> overlay(&fade->GetObject());
  Frames(1);
  EXPECT_FLOAT_EQ(Alpha(fade), 1.0f);
  EXPECT_TRUE(Same(Centre(), eng::Color(0, 0, 0, 1)));
  // Without a picture the quad is simply larger than the view: 20 units each way against 10 high
  // and about 13.3 wide.
  EXPECT_EQ(fade->GetObject().FindChild("_ScreenFade")->GetTransform().LocalScale(), eng::Vec3(20, 20, 1));
  Advance(0.25f);
  const eng::Color mid = Centre();
  // Out-expo, half way (within a frame): 1 - 2^-5 of the way, alpha about 0.03; linear
  // would leave 0.5.
  EXPECT_GT(Alpha(fade), 0.015f);
  EXPECT_LT(Alpha(fade), 0.05f);
  EXPECT_GT(mid.r, 0.9f);
  EXPECT_LT(mid.r, 1.0f);
  EXPECT_EQ(calls.Joined(), "");
  // This passes the half second. The callback releases the overlay, which is gone a frame later.
  Advance(0.3f);
  ASSERT_EQ(calls.Entries().size(), 1u);
  Frames(1);
  EXPECT_FALSE(overlay.Alive());
  EXPECT_TRUE(Same(Centre(), kRed));
}

TEST_F(ScreenFade, AFadeInWithoutTimeCoversAtOnceAndCallsBackAFrameLater) {
  // The colour's alpha of 0.3 is replaced by the fade's own, so the screen turns fully blue.
  YxScreenFade* fade = YxScreenFade::ShowScreenFade(Mode::FadeIn, eng::Color(0, 0, 1, 0.3f), 0.0f, Note("done"));
  Frames(1);
  // The frame in which the overlay first covers the screen. The callback must carry the next
  // frame's number, even with no time and no wait.
  const std::string started = std::to_string(clock().FrameCount());
  EXPECT_FLOAT_EQ(Alpha(fade), 1.0f);
  EXPECT_TRUE(Same(Centre(), eng::Color(0, 0, 1, 1)));
  EXPECT_EQ(calls.Joined(), "");
  Frames(1);
  EXPECT_EQ(calls.Joined(), "done@" + std::to_string(std::stoi(started) + 1));
  // More frames show that the callback comes once and does not repeat.
  Frames(5);
  EXPECT_EQ(calls.Entries().size(), 1u);
  EXPECT_TRUE(fade->GetObject().ActiveSelf());  // it stands until released
}

TEST_F(ScreenFade, AFadeInOfOneSecondWithAWaitOfTwoCallsBackAfterThree) {
  YxScreenFade* fade =
      YxScreenFade::ShowScreenFade(Mode::FadeIn, eng::Color(0, 0, 0, 0.3f), nullptr, 0, 1.0f, 2.0f, Note("done"));
  Frames(1);
  EXPECT_FLOAT_EQ(Alpha(fade), 0.0f);
  Advance(1.05f);
  EXPECT_FLOAT_EQ(Alpha(fade), 1.0f);  // the colour's own 0.3 does not count
  // About 2.95 s have passed: the fade took one second and the wait of two is not quite over. The
  // next 0.1 s completes it.
  Advance(1.9f);
  EXPECT_EQ(calls.Joined(), "");
  Advance(0.1f);
  EXPECT_EQ(calls.Entries().size(), 1u);
}

TEST_F(ScreenFade, TheInstanceFormFadesAStandingOverlayAgain) {
  YxScreenFade* fade = YxScreenFade::ShowScreenFade(Mode::FadeIn, eng::Color(0, 0, 0, 1), 0.4f, Note("in"));
  Advance(0.5f);
  ASSERT_EQ(calls.Entries().size(), 1u);
  // This form takes no time or colour and goes on with the 0.4 s given at the start: not done
  // after 0.3 s, done after 0.45 s. The alpha jumps to the start value of 1 within the call,
  // before a frame runs.
  fade->ShowScreenFade(Mode::FadeOut, Note("out"));
  EXPECT_FLOAT_EQ(Alpha(fade), 1.0f);
  Advance(0.3f);
  EXPECT_EQ(calls.Entries().size(), 1u);
  Advance(0.15f);
  EXPECT_EQ(calls.Entries().size(), 2u);
  EXPECT_FLOAT_EQ(Alpha(fade), 0.0f);
  // Setting the mode and calling DoFade restarts the fade from alpha 0 with the last callback
  // still attached, hence a third entry.
  fade->m_fadeMode = Mode::FadeIn;
  fade->DoFade();
  EXPECT_FLOAT_EQ(Alpha(fade), 0.0f);
  Advance(0.45f);
  EXPECT_EQ(calls.Entries().size(), 3u);
}

TEST_F(ScreenFade, APictureCoversTheScreenWithItsAspectKept) {
  struct Case {
    int w, h;
    float turn;
  };
  // The first picture must fill 768 px of height, so it is 1536 px wide and 20 x 10 units. The
  // second must fill 1024 px of width and is 2048 px high, about 13.3 x 26.7 units. Turned by 90
  // degrees, the first becomes about 26.7 x 13.3.
  for (const Case c : {Case{200, 100, 0.0f}, Case{100, 200, 0.0f}, Case{200, 100, 90.0f}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " turned " + std::to_string(c.turn));
    eng::Texture2D* picture = eng::Texture2D::Create(rt(), c.w, c.h);
    YxScreenFade* fade =
        YxScreenFade::ShowScreenFade(Mode::FadeIn, eng::Color(1, 1, 1, 1), picture, c.turn, 0, 0, nullptr);
    Frames(1);
    eng::Object* quad = fade->GetObject().FindChild("_ScreenFade");
    EXPECT_EQ(fade->FadeMaterial()->MainTexture(), picture);
    // The overlay camera shows 10 units of height over 768 pixels.
    const float per_pixel = 10.0f / 768.0f;
    const eng::Vec3 scale = quad->GetTransform().LocalScale();
    const bool turned = c.turn != 0.0f;
    // After a quarter turn the quad's width runs along the screen's height, so the two screen
    // sides swap.
    const float sw = turned ? 768.0f : 1024.0f, sh = turned ? 1024.0f : 768.0f;
    const float a = float(c.w) / float(c.h);
    // The side that needs the larger enlargement decides, so the picture covers the screen and the
    // excess is cut off instead of leaving bars.
    const float width = sw / c.w > sh / c.h ? sw : a * sh;
    EXPECT_NEAR(scale.x, width * per_pixel, 1e-3f);
    EXPECT_NEAR(scale.y, width / a * per_pixel, 1e-3f);
    EXPECT_NEAR(quad->GetTransform().LocalEulerAngles().z, c.turn, 1e-3f);
    fade->Release();
    Frames(1);
  }
}

TEST_F(ScreenFade, AMissingTemplateGivesNoOverlay) {
  // The fixtures folder has no fade prefab, so loading fails. The caller gets null and the log
  // names the path.
  eng::Resources::Of(rt()).SetRoot(std::string(tiara::source_tree::kFixturesDir) + "/content");
  EXPECT_EQ(YxScreenFade::ShowScreenFade(Mode::FadeOut, eng::Color(0, 0, 0, 1), 0.5f, nullptr), nullptr);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "Prefabs/_CameraScreenFade"));
}

}  // namespace
