// The window on a virtual display of the test's own: it shows the frame a shot would hold,
// and the mouse and keys arrive as the phone's fingers and keys.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/window/game_window.h"
#include "app/window/input_queue.h"
#include "app/window/sdl_api.h"
#include "app/window/window_command.h"
#include "engine/input/input.h"
#include "engine/render/capture.h"
#include "engine/testing/temp_folder.h"
#include "engine/testing/xvfb_display.h"
#include "tests/app/game_fixture.h"
#include "tests/source_tree.h"

namespace {

class GameWindowTest : public ::testing::Test, public game_testing::GameHarness {
 protected:
  static void SetUpTestSuite() { display_ = new eng::testing::XvfbDisplay(); }
  static void TearDownTestSuite() {
    delete display_;
    display_ = nullptr;
  }
  void SetUp() override {
    if (!display_->Ok()) GTEST_SKIP() << "no virtual display for the window tests: " << display_->Why();
  }

  std::unique_ptr<tiara::GameWindow> Open(float scale) {
    tiara::WindowSpec spec;
    spec.scale = scale;
    spec.render_driver = "software";  // exact pixels, whatever the machine's GPU
    std::string error;
    auto window = tiara::GameWindow::Open(spec, error);
    EXPECT_TRUE(window) << error;
    return window;
  }

  void Push(const tiara::GameWindow& window, SDL_Event event) {
    if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) event.button.windowID = window.WindowId();
    if (event.type == SDL_MOUSEMOTION) event.motion.windowID = window.WindowId();
    if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) event.key.windowID = window.WindowId();
    ASSERT_EQ(window.Api().PushEvent(&event), 1);
  }
  static SDL_Event Button(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  static SDL_Event Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = SDL_BUTTON_LMASK;
    return e;
  }
  static SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
  }
  // The window's events as this frame's input, then the frame that shows them.
  void PumpAndStep(tiara::GameWindow& window) {
    ASSERT_TRUE(window.Pump(&queue_));
    queue_.Drain(rt().Service<eng::Input>());
    Frames(1);
  }

  tiara::InputQueue queue_;

  static eng::testing::XvfbDisplay* display_;
};

eng::testing::XvfbDisplay* GameWindowTest::display_ = nullptr;

TEST_F(GameWindowTest, ShowsTheFrameThatAShotHolds) {
  Wait(1.0f);
  const eng::Image shot = eng::CaptureScreen(rt());
  ASSERT_EQ(shot.Format(), eng::PixelFormat::RGB8);

  auto window = Open(1.0f);
  ASSERT_TRUE(window);
  ASSERT_TRUE(window->Present(shot));
  const eng::Image seen = window->ReadBack();
  ASSERT_EQ(seen.Width(), shot.Width());
  ASSERT_EQ(seen.Height(), shot.Height());
  EXPECT_TRUE(seen == shot) << "the window shows another picture than the shot";

  // At half size every pixel shown is one of the four it stands for (nearest, not blended,
  // and not flipped: the bottom rows stay at the bottom).
  window.reset();
  window = Open(0.5f);
  ASSERT_TRUE(window);
  ASSERT_TRUE(window->Present(shot));
  const eng::Image half = window->ReadBack();
  ASSERT_EQ(half.Width(), 512);
  ASSERT_EQ(half.Height(), 384);
  int mismatched = 0;
  for (int y = 0; y < half.Height(); ++y)
    for (int x = 0; x < half.Width(); ++x) {
      const eng::Color32 c = half.GetPixel32(x, y);
      bool found = false;
      for (int dy = 0; dy < 2 && !found; ++dy)
        for (int dx = 0; dx < 2 && !found; ++dx) {
          const eng::Color32 s = shot.GetPixel32(2 * x + dx, 2 * y + dy);
          found = s.r == c.r && s.g == c.g && s.b == c.b;
        }
      mismatched += !found;
    }
  EXPECT_EQ(mismatched, 0);
}

TEST_F(GameWindowTest, TheMouseIsTheFirstFingerAndCtrlAddsAMirroredSecond) {
  auto window = Open(0.5f);  // window pixels are two screen pixels
  ASSERT_TRUE(window);
  eng::Input& input = rt().Service<eng::Input>();

  Push(*window, Button(SDL_MOUSEBUTTONDOWN, 100, 50));
  PumpAndStep(*window);
  ASSERT_EQ(input.TouchCount(), 1);
  const eng::Touch* first = input.FindTouch(0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->phase, eng::TouchPhase::Began);
  EXPECT_FLOAT_EQ(first->position.x, 201.0f);  // the centre of window pixel 100
  EXPECT_FLOAT_EQ(first->position.y, 768.0f - 101.0f);

  // Moves come faster than frames: the frame's last one is where the finger is, at once.
  Push(*window, Motion(150, 90));
  Push(*window, Motion(300, 250));
  PumpAndStep(*window);
  ASSERT_TRUE(input.FindTouch(0));
  EXPECT_EQ(input.FindTouch(0)->phase, eng::TouchPhase::Moved);
  EXPECT_FLOAT_EQ(input.FindTouch(0)->position.x, 601.0f);
  EXPECT_FLOAT_EQ(input.FindTouch(0)->position.y, 768.0f - 501.0f);

  Push(*window, Button(SDL_MOUSEBUTTONUP, 300, 250));
  PumpAndStep(*window);
  ASSERT_TRUE(input.FindTouch(0));
  EXPECT_EQ(input.FindTouch(0)->phase, eng::TouchPhase::Ended);
  Frames(1);
  EXPECT_EQ(input.TouchCount(), 0);

  // Ctrl held: a second finger through the screen's centre, moving the other way.
  Push(*window, Key(SDL_KEYDOWN, SDLK_LCTRL, KMOD_LCTRL));
  Push(*window, Button(SDL_MOUSEBUTTONDOWN, 100, 50));
  PumpAndStep(*window);
  ASSERT_EQ(input.TouchCount(), 2);
  ASSERT_TRUE(input.FindTouch(1));
  EXPECT_FLOAT_EQ(input.FindTouch(1)->position.x, 1024.0f - 201.0f);
  EXPECT_FLOAT_EQ(input.FindTouch(1)->position.y, 101.0f);
  Push(*window, Motion(150, 50));
  PumpAndStep(*window);
  EXPECT_FLOAT_EQ(input.FindTouch(1)->position.x, 1024.0f - 301.0f);
  Push(*window, Button(SDL_MOUSEBUTTONUP, 150, 50));
  PumpAndStep(*window);
  EXPECT_EQ(input.FindTouch(1)->phase, eng::TouchPhase::Ended);
}

TEST_F(GameWindowTest, EscapeIsTheBackKeyAndF1TheMenuKey) {
  auto window = Open(0.5f);
  ASSERT_TRUE(window);
  eng::Input& input = rt().Service<eng::Input>();
  Push(*window, Key(SDL_KEYDOWN, SDLK_ESCAPE));
  Push(*window, Key(SDL_KEYDOWN, SDLK_F1));
  PumpAndStep(*window);
  EXPECT_TRUE(input.GetKeyDown(eng::key::kBack));
  EXPECT_TRUE(input.GetKeyDown(eng::key::kMenu));
  Push(*window, Key(SDL_KEYUP, SDLK_ESCAPE));
  PumpAndStep(*window);
  EXPECT_TRUE(input.GetKeyUp(eng::key::kBack));
  EXPECT_TRUE(input.GetKey(eng::key::kMenu));
}

TEST_F(GameWindowTest, PlaysAScriptAtRealSpeedAndEndsWithItsStatus) {
  eng::testing::TempFolder folder;
  const auto script = folder / "look.tiara";
  std::ofstream(script) << "frames 12\nshot look.png\nexpect log \"a line no game writes\"\n";
  tiara::WindowOptions options;
  options.content_dir = tiara::source_tree::kContentDir;
  options.data = (folder / "data").string();
  options.script = script.string();
  options.render_driver = "software";
  options.scale = 0.25f;
  EXPECT_EQ(tiara::WindowCommand(options), 1);  // the expectation failed, as in `tiara play`
  EXPECT_TRUE(std::filesystem::exists(folder / "data" / "look.png"));
}

TEST(GameWindowWithoutDisplay, SaysSoAndExitsWithTwo) {
  const char* display = std::getenv("DISPLAY");
  const std::string saved = display ? display : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  std::string error;
  EXPECT_FALSE(tiara::GameWindow::Open({}, error));
  EXPECT_NE(error.find("no display"), std::string::npos) << error;
  tiara::WindowOptions options;
  options.content_dir = tiara::source_tree::kContentDir;
  EXPECT_EQ(tiara::WindowCommand(options), 2);
  if (display) setenv("DISPLAY", saved.c_str(), 1);
}

}  // namespace
