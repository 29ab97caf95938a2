#include "app/window/window_command.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/game_host.h"
#include "app/run_setup.h"
#include "app/scenario_runner.h"
#include "app/trace.h"
#include "app/window/frame_mailbox.h"
#include "app/window/frame_pacer.h"
#include "app/window/game_window.h"
#include "app/window/input_queue.h"
#include "app/window/present_gate.h"
#include "engine/input/input.h"
#include "engine/render/capture.h"

namespace tiara {
namespace {

using Clock = std::chrono::steady_clock;
constexpr float kGameFrame = 1.0f / 60.0f;
constexpr int kBadArguments = 2;
constexpr int kMaxCatchUp = 4;  // frames made up after a stall; the rest of it is dropped

struct WindowClosed {};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The native layer's outgoing calls (ads, links, quit), one readable line each; its queries,
// polled every few frames, are left to the trace.
void EchoNativeCalls(Trace& trace) {
  trace.SetEcho([](const nlohmann::json& e) {
    if (e.value("kind", std::string()) != "native" || e.value("dir", std::string()) != "out") return;
    if (e.contains("answer")) return;
    std::printf("%8.2fs  native call %d (%s) \"%s\"\n", e.value("t", 0.0), e.value("code", 0),
                e.value("method", std::string()).c_str(), e.value("param", std::string()).c_str());
    std::fflush(stdout);
  });
}

// What the window's thread and the game's thread share. The game runs on a thread of its own
// so that it never waits for the display: the window shows the newest frame it was left.
struct Shared {
  FrameMailbox frames;
  InputQueue input;
  std::atomic<bool> closed{false};  // the window was closed
  std::atomic<bool> over{false};    // the game's thread has ended
};

void PostFrame(Shared& shared, GameHost& host) {
  if (host.Running()) shared.frames.Post(eng::CaptureScreen(host.rt()));
}

// Played by hand: the mouse and keys are the phone's fingers and keys, and the game's frames
// follow real time.
void PlayByHand(GameHost& host, Shared& shared, int fps) {
  FramePacer pacer(kGameFrame, kMaxCatchUp);
  PresentGate gate(fps);
  long long stepped = 0;
  Clock::time_point last = Clock::now();
  PostFrame(shared, host);
  while (!shared.closed && !host.QuitRequested()) {
    shared.input.Drain(host.rt().Service<eng::Input>());
    const Clock::time_point now = Clock::now();
    const int frames = pacer.Advance(Seconds(now - last));
    last = now;
    for (int i = 0; i < frames && !host.QuitRequested(); ++i, ++stepped) host.Step(kGameFrame);
    if (frames > 0 && gate.Due(stepped)) PostFrame(shared, host);
    std::this_thread::sleep_for(std::chrono::duration<double>(pacer.UntilNextFrame()));
  }
}

// A scenario at real speed: each of its frames is shown when due. A script that falls behind
// (slow frames) goes on from where it is rather than rushing to catch up.
int PlayScript(GameHost& host, Shared& shared, Trace& trace, const Script& script,
               const std::filesystem::path& shots, int fps) {
  ScenarioRunner runner(host, trace, [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
  runner.SetShotsFolder(shots);
  PresentGate gate(fps);
  Clock::time_point start = Clock::now();
  long long frames = 0;
  const auto frame = std::chrono::duration<double>(kGameFrame);
  host.SetAfterStep([&] {
    ++frames;
    if (shared.closed) throw WindowClosed{};
    const Clock::time_point now = Clock::now();
    auto due = start + std::chrono::duration_cast<Clock::duration>(frame * double(frames));
    if (now > due + std::chrono::duration_cast<Clock::duration>(frame * double(kMaxCatchUp))) {
      start = now - std::chrono::duration_cast<Clock::duration>(frame * double(frames));
      due = now;
    }
    if (gate.Due(frames)) PostFrame(shared, host);
    std::this_thread::sleep_until(due);
  });
  int status;
  try {
    status = runner.Run(script);
  } catch (const WindowClosed&) {
    std::fprintf(stderr, "tiara: the window was closed before the script's end\n");
    status = 1;
  }
  host.SetAfterStep({});
  return status;
}

}  // namespace

int WindowCommand(const WindowOptions& options) {
  if (!(options.scale > 0.0f && options.scale <= 8.0f) || options.fps < 1 || options.fps > 1000) {
    std::fprintf(stderr, "tiara: --scale must lie in (0, 8] and --fps in 1..1000\n");
    return kBadArguments;
  }
  std::string error;
  std::optional<Script> script;
  if (!options.script.empty()) {
    script = LoadScenario(options.script, error);
    if (!script) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return kBadArguments;
    }
  }
  HostOptions host_options;
  host_options.lockstep_writes = false;  // real time: a slow disk must not stall a frame
  WindowSpec spec;
  spec.screen_width = host_options.screen_width;
  spec.screen_height = host_options.screen_height;
  spec.scale = options.scale;
  spec.render_driver = options.render_driver;
  std::unique_ptr<GameWindow> window = GameWindow::Open(spec, error);
  if (!window) {
    std::fprintf(stderr, "tiara: %s\n", error.c_str());
    return kBadArguments;
  }
  bool temporary = false;
  const std::filesystem::path data = DataFolderFor(options.data, temporary);
  if (data.empty()) {
    std::fprintf(stderr, "tiara: cannot make a data folder\n");
    return kBadArguments;
  }
  Trace trace(options.trace);
  if (!trace.Ok()) {
    std::fprintf(stderr, "tiara: cannot write the trace %s\n", options.trace.c_str());
    return kBadArguments;
  }
  EchoNativeCalls(trace);
  host_options.content_dir = options.content_dir;
  host_options.data_dir = data;
  host_options.seed = options.seed;
  const std::filesystem::path shots = options.shots.empty() ? data : std::filesystem::path(options.shots);

  Shared shared;
  int status = 0;
  std::thread game([&] {
    try {
      GameHost host(host_options, trace);
      host.Launch();
      if (script) {
        status = PlayScript(host, shared, trace, *script, shots, options.fps);
      } else {
        trace.ForgetTheStart();  // no script reads it: the events go to the file alone
        PlayByHand(host, shared, options.fps);
      }
      // Closing the window is the phone's quit: what is pending is saved.
      host.Quit();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "tiara: the game stopped: %s\n", e.what());
      status = 1;
    }
    shared.over = true;
  });
  // The window's side: its events (a script plays without the mouse) and the newest frame.
  eng::Image frame;
  auto show = [&](std::chrono::milliseconds wait) {
    if (!shared.frames.Take(frame, wait) || !window->Present(frame)) return;
    if (options.shown) options.shown(*window);
  };
  while (!shared.over) {
    if (!window->Pump(script ? nullptr : &shared.input)) shared.closed = true;
    show(std::chrono::milliseconds(5));
  }
  game.join();
  show(std::chrono::milliseconds(0));  // the game's last frame, when it ended before it was shown
  EndDataFolder(data, temporary, false);
  return status;
}

}  // namespace tiara
