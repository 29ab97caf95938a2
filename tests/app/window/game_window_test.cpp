// The window on a virtual display of the test's own: it shows the frame a shot would hold,
// and the mouse and keys arrive as the phone's fingers and keys.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <thread>

#include "app/window/game_window.h"
#include "app/window/input_queue.h"
#include "app/window/sdl_api.h"
#include "app/window/window_command.h"
#include "engine/input/input.h"
#include "engine/render/capture.h"
#include "engine/render/image_codec.h"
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

// A script's frames reach the window as its shots hold them, the last one included.
TEST_F(GameWindowTest, ShowsAScriptsFramesAsItsShotsHoldThem) {
  eng::testing::TempFolder folder;
  const auto script = folder / "look.tiara";
  std::ofstream(script) << "frames 45\nshot look.png\n";  // the logo is popping up
  tiara::WindowOptions options;
  options.content_dir = tiara::source_tree::kContentDir;
  options.data = (folder / "data").string();
  options.shots = folder.Path().string();
  options.script = script.string();
  options.render_driver = "software";
  eng::Image last;
  int shown = 0;
  options.shown = [&](const tiara::GameWindow& window) {
    ++shown;
    last = window.ReadBack();
  };
  ASSERT_EQ(tiara::WindowCommand(options), 0);
  ASSERT_GT(shown, 0);

  std::ifstream in(folder / "look.png", std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  const std::optional<eng::Image> shot = eng::DecodeImage(bytes);
  ASSERT_TRUE(shot);
  ASSERT_EQ(last.Width(), shot->Width());
  ASSERT_EQ(last.Height(), shot->Height());
  int mismatched = 0;
  for (int y = 0; y < shot->Height(); ++y)
    for (int x = 0; x < shot->Width(); ++x) {
      const eng::Color32 a = last.GetPixel32(x, y), b = shot->GetPixel32(x, y);
      mismatched += a.r != b.r || a.g != b.g || a.b != b.b;
    }
  EXPECT_EQ(mismatched, 0) << "the window's last picture is not the script's shot of the same frame";
}

// Closing the window is the phone's quit: what the game wrote and had not saved yet is saved.
TEST_F(GameWindowTest, ClosingTheWindowQuitsAndSavesWhatIsPending) {
  eng::testing::TempFolder folder;
  tiara::WindowOptions options;
  options.content_dir = tiara::source_tree::kContentDir;
  options.data = (folder / "data").string();
  options.trace = (folder / "trace.jsonl").string();
  options.render_driver = "software";
  options.scale = 0.25f;
  auto played = std::async(std::launch::async, [&] { return tiara::WindowCommand(options); });

  // The trace is written line by line: a preference written and not saved is one pending.
  auto trace = [&] {
    std::vector<nlohmann::json> events;
    std::ifstream in(folder / "trace.jsonl");
    for (std::string line; std::getline(in, line);)
      if (auto e = nlohmann::json::parse(line, nullptr, false); !e.is_discarded()) events.push_back(e);
    return events;
  };
  auto pending = [](const std::vector<nlohmann::json>& events) {
    std::map<std::string, nlohmann::json> unsaved;
    for (const auto& e : events) {
      if (e.value("kind", "") != "pref") continue;
      if (e.value("saved", false))
        unsaved.erase(e.value("key", ""));
      else
        unsaved[e.value("key", "")] = e["value"];
    }
    return unsaved;
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  bool was_pending = false;
  while (!(was_pending = !pending(trace()).empty()) && std::chrono::steady_clock::now() < deadline &&
         played.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
  }

  // The command's window has started SDL, whose queue takes events from any thread. The
  // command's threads cannot be stopped from here: a close that does not end it ends the test.
  std::string error;
  const tiara::SdlApi* sdl = tiara::LoadSdl(error);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  if (!sdl || sdl->PushEvent(&quit) != 1 || played.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    std::fprintf(stderr, "the window was closed and the game went on (%s)\n", error.c_str());
    std::abort();
  }
  EXPECT_EQ(played.get(), 0);
  EXPECT_TRUE(was_pending) << "the game wrote no preference to be saved at its end";
  EXPECT_TRUE(pending(trace()).empty()) << pending(trace()).begin()->first << " was not saved";
}

TEST(GameWindowWithoutDisplay, SaysSoAndExitsWithTwo) {
  const char* display = std::getenv("DISPLAY");
  const std::string saved = display ? display : "";
  unsetenv("WAYLAND_DISPLAY");
  struct Case {
    const char* display;  // none: not set
    const char* error;
  } cases[] = {
      {nullptr, "no display"},
      // No server answers there: SDL would fall back to drawing into memory.
      {":59999", "cannot open the display :59999"},
  };
  for (const Case& c : cases) {
    if (c.display)
      setenv("DISPLAY", c.display, 1);
    else
      unsetenv("DISPLAY");
    std::string error;
    EXPECT_FALSE(tiara::GameWindow::Open({}, error)) << (c.display ? c.display : "unset");
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  unsetenv("DISPLAY");
  tiara::WindowOptions options;
  options.content_dir = tiara::source_tree::kContentDir;
  EXPECT_EQ(tiara::WindowCommand(options), 2);
  if (display) setenv("DISPLAY", saved.c_str(), 1);
}

}  // namespace
