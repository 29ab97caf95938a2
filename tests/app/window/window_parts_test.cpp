// The window's parts that need no display: where the picture sits, where the mouse lands on
// the game's screen, how real time becomes game frames, which of them are shown, and the
// hand-over of frames.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/window/frame_mailbox.h"
#include "app/window/frame_pacer.h"
#include "app/window/letterbox.h"
#include "app/window/present_gate.h"

namespace {

TEST(Letterbox, FitsTheScreenCentredWithItsAspect) {
  struct Case {
    int window_w, window_h;
    tiara::Letterbox expected;
  } cases[] = {
      {1024, 768, {0, 0, 1024, 768}},   // the screen's own size
      {2048, 768, {512, 0, 1024, 768}},  // wider: bars left and right
      {800, 1000, {0, 200, 800, 600}},   // taller: bars above and below
      {1000, 700, {33, 0, 933, 700}},    // 933.33 wide, rounded to the nearest pixel
      {512, 384, {0, 0, 512, 384}},
  };
  for (const Case& c : cases) {
    const tiara::Letterbox box = tiara::FitScreen(1024, 768, c.window_w, c.window_h);
    EXPECT_EQ(box.x, c.expected.x) << c.window_w << "x" << c.window_h;
    EXPECT_EQ(box.y, c.expected.y) << c.window_w << "x" << c.window_h;
    EXPECT_EQ(box.width, c.expected.width) << c.window_w << "x" << c.window_h;
    EXPECT_EQ(box.height, c.expected.height) << c.window_w << "x" << c.window_h;
  }
  EXPECT_EQ(tiara::FitScreen(1024, 768, 0, 700).width, 0);  // a minimised window
}

TEST(Letterbox, WindowPointsBecomeScreenPointsFromTheBottomLeft) {
  const tiara::Letterbox bars{512, 0, 1024, 768};
  auto p = tiara::WindowToScreen(bars, 1024, 768, 512.0f, 0.0f, false);
  ASSERT_TRUE(p);
  EXPECT_FLOAT_EQ(p->x, 0.0f);
  EXPECT_FLOAT_EQ(p->y, 768.0f);  // the window's top row is the screen's top
  p = tiara::WindowToScreen(bars, 1024, 768, 612.5f, 700.5f, false);
  ASSERT_TRUE(p);
  EXPECT_FLOAT_EQ(p->x, 100.5f);
  EXPECT_FLOAT_EQ(p->y, 67.5f);
  // On a bar: nothing, unless clamped onto the picture's edge (a drag that leaves it).
  EXPECT_FALSE(tiara::WindowToScreen(bars, 1024, 768, 100.0f, 10.0f, false));
  p = tiara::WindowToScreen(bars, 1024, 768, 100.0f, 384.0f, true);
  ASSERT_TRUE(p);
  EXPECT_FLOAT_EQ(p->x, 0.0f);
  EXPECT_FLOAT_EQ(p->y, 384.0f);

  const tiara::Letterbox half{0, 0, 512, 384};  // a window at scale 0.5
  p = tiara::WindowToScreen(half, 1024, 768, 256.0f, 96.0f, false);
  ASSERT_TRUE(p);
  EXPECT_FLOAT_EQ(p->x, 512.0f);
  EXPECT_FLOAT_EQ(p->y, 576.0f);
}

TEST(FramePacer, StepsFramesAsRealTimePassesAndDropsAStallsBacklog) {
  const double frame = 1.0 / 60.0;
  tiara::FramePacer pacer(frame, 4);
  EXPECT_EQ(pacer.Advance(0.010), 0);
  EXPECT_EQ(pacer.Advance(0.010), 1);  // 20 ms owed: one frame, 3.3 ms carried
  EXPECT_NEAR(pacer.UntilNextFrame(), frame - (0.020 - frame), 1e-9);
  EXPECT_EQ(pacer.Advance(3 * frame), 3);
  // A stall of ten frames: four are made up, six dropped, and the phase is kept.
  EXPECT_EQ(pacer.Advance(10 * frame), 4);
  EXPECT_EQ(pacer.Dropped(), 6);
  EXPECT_NEAR(pacer.UntilNextFrame(), frame - (0.020 - frame), 1e-9);
  EXPECT_EQ(pacer.Advance(0.0), 0);  // nothing owed after the drop
  EXPECT_EQ(pacer.Advance(-1.0), 0);  // a clock that stepped back adds nothing
}

// Over ten seconds of game frames, each second shows as many frames as asked for (all of
// them at the game's rate or above), evenly spread.
TEST(PresentGate, ShowsAnEvenShareOfTheGamesFrames) {
  struct Case {
    int fps;
    int shown_a_second;
    int min_gap, max_gap;  // game frames between two shown
  } cases[] = {
      {60, 60, 1, 1}, {120, 60, 1, 1}, {30, 30, 2, 2}, {24, 24, 2, 3}, {45, 45, 1, 2}, {1, 1, 60, 60},
  };
  for (const Case& c : cases) {
    tiara::PresentGate gate(c.fps);
    std::vector<long long> shown;
    for (long long frame = 1; frame <= 660; ++frame)
      if (gate.Due(frame)) shown.push_back(frame);
    EXPECT_EQ(shown.front(), 1) << c.fps << " a second: the first frame shows at once";
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [](long long f) { return f > 60; }), 10 * c.shown_a_second)
        << c.fps << " a second";
    for (std::size_t i = 2; i < shown.size(); ++i) {
      EXPECT_GE(shown[i] - shown[i - 1], c.min_gap) << c.fps << " a second, frame " << shown[i];
      EXPECT_LE(shown[i] - shown[i - 1], c.max_gap) << c.fps << " a second, frame " << shown[i];
    }
  }
  // Frames made up after a stall come in one call: one of them is shown, and none again.
  tiara::PresentGate gate(60);
  EXPECT_TRUE(gate.Due(1));
  EXPECT_TRUE(gate.Due(5));
  EXPECT_FALSE(gate.Due(5));
}

}  // namespace

namespace {

TEST(FrameMailbox, KeepsOnlyTheNewestFrame) {
  tiara::FrameMailbox mailbox;
  eng::Image into;
  EXPECT_FALSE(mailbox.Take(into, std::chrono::milliseconds(0)));  // nothing posted yet
  mailbox.Post(eng::Image(4, 2, eng::PixelFormat::RGB8));
  mailbox.Post(eng::Image(8, 3, eng::PixelFormat::RGB8));
  ASSERT_TRUE(mailbox.Take(into, std::chrono::milliseconds(0)));
  EXPECT_EQ(into.Width(), 8);
  EXPECT_EQ(mailbox.Dropped(), 1);
  EXPECT_FALSE(mailbox.Take(into, std::chrono::milliseconds(0)));  // taken once only
  EXPECT_EQ(into.Width(), 8);
}

}  // namespace
