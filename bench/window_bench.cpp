// The desktop window's cost to the game: the game's thread renders a 1024 x 768 frame and
// hands it over; the window's own thread uploads and presents it. Budget: the window adds at
// most 2 ms a frame to the game's loop (the hand-over, BM_FrameHandOver). The present itself
// (BM_WindowPresent, on a virtual display of the benchmark's own) runs beside the game; under
// Xvfb most of it is the server copying the picture (about 10 ms on a loaded machine), which
// a display with its own hardware does faster. The render of the same frame is for scale.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/game_host.h"
#include "app/trace.h"
#include "app/window/frame_mailbox.h"
#include "app/window/game_window.h"
#include "bench/bench_host.h"
#include "engine/render/capture.h"
#include "engine/testing/temp_folder.h"
#include "engine/testing/xvfb_display.h"

namespace {

// The game a few seconds after its start, and a picture of its screen.
struct RunningGame {
  RunningGame() {
    const tiara::HostOptions options = bench::GameOn(data.Path());
    host = std::make_unique<tiara::GameHost>(options, trace);
    host->Launch();
    for (int i = 0; i < 180; ++i) host->Step();
  }
  eng::testing::TempFolder data;
  tiara::Trace trace;
  std::unique_ptr<tiara::GameHost> host;
};

void BM_WindowPresent(benchmark::State& state) {
  eng::testing::XvfbDisplay display;
  if (!display.Ok()) {
    state.SkipWithError(("no virtual display: " + display.Why()).c_str());
    return;
  }
  RunningGame game;
  const eng::Image frame = eng::CaptureScreen(game.host->rt());
  tiara::WindowSpec spec;
  spec.render_driver = "software";
  std::string error;
  auto window = tiara::GameWindow::Open(spec, error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    window->Present(frame);
    window->Pump(nullptr);
  }
}
BENCHMARK(BM_WindowPresent)->Unit(benchmark::kMillisecond);

void BM_FrameHandOver(benchmark::State& state) {
  RunningGame game;
  eng::Image frame = eng::CaptureScreen(game.host->rt());
  tiara::FrameMailbox mailbox;
  for (auto _ : state) {
    mailbox.Post(std::move(frame));
    mailbox.Take(frame, std::chrono::milliseconds(0));
  }
  if (frame.Empty()) state.SkipWithError("the frame was lost in the hand-over");
}
BENCHMARK(BM_FrameHandOver)->Unit(benchmark::kMicrosecond);

void BM_FrameRender(benchmark::State& state) {
  RunningGame game;
  for (auto _ : state) benchmark::DoNotOptimize(eng::CaptureScreen(game.host->rt()));
}
BENCHMARK(BM_FrameRender)->Unit(benchmark::kMillisecond);

}  // namespace
