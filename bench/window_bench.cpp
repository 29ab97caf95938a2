// The desktop window's cost at 1024 x 768. Budget: the upload and present of a frame take at
// most 2 ms of the window's thread (BM_WindowPresent/display:0, on SDL's memory-only display:
// our conversion into the texture and SDL's copy into the window). On a virtual X display of
// the benchmark's own (display:1) the X server's copy of the picture and the round trip to it
// come on top (about 3 ms under Xvfb here), which a display with its own hardware does
// faster. The window's thread runs beside the game's, which pays only the hand-over
// (BM_FrameHandOver); the render of the same frame is for scale.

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
  if (state.range(0) == 0) spec.video_driver = "dummy";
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
BENCHMARK(BM_WindowPresent)->ArgName("display")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
