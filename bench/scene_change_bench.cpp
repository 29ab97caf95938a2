// A full scene change of the game, from the scene base's request to the new scene's OnLoaded:
// the loading scene added, covered, the blank scene, the target scene, uncovered, the loading
// check. Simulated time costs nothing, so the time measured is the CPU of every frame of the
// change (the target being under 5 ms), with the game's own content and host.
//
// BM_SceneLoad times, within the same changes, only the target scene's own load: the CPU time
// of the frames from its request (the blank scene shown, the old scene gone) to its objects
// made and their creation and enable hooks run (budget: a scene load under 2 ms). The loading
// page, the fades and the old scene's teardown are BM_SceneChange's alone.

#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "app/game_host.h"
#include "app/trace.h"
#include "bench/bench_host.h"
#include "engine/scene/scenes.h"
#include "engine/testing/temp_folder.h"
#include "framework/scene_flow/loading_scene.h"
#include "framework/scene_flow/p_base.h"
#include "framework/storage/game_progress_data.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The game on its own content, its progress in a folder of its own, past the start-up at "Main".
struct GameAtMain {
  GameAtMain() : host(bench::GameOn(data.Path()), trace) {
    host.Launch();
    for (int i = 0; i < 240; ++i) host.Step(kFrame);
  }
  eng::testing::TempFolder data;
  tiara::Trace trace;
  tiara::GameHost host;
};

void BM_SceneChange(benchmark::State& state) {
  GameAtMain game;
  tiara::GameHost& host = game.host;

  const char* targets[] = {"P001", "Main"};
  int next = 0;
  int frames = 0;
  for (auto _ : state) {
    const int page = targets[next][0] == 'P' ? 2 : 10;
    PBase::Instance()->GotoScene(targets[next]);
    next = 1 - next;
    // Until the target's base has had OnLoaded (it records its page then).
    GameProgressData::SceneIndex = -1;
    while (GameProgressData::SceneIndex != page) {
      host.Step(kFrame);
      ++frames;
    }
  }
  state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SceneChange)->Unit(benchmark::kMillisecond);

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BM_SceneLoad(benchmark::State& state) {
  GameAtMain game;
  tiara::GameHost& host = game.host;

  const char* targets[] = {"P001", "Main"};
  int next = 0;
  // The frames that hold the target's load: from the one it is asked in to the one it is made in.
  std::string target;
  bool requested = false, loaded = false;
  auto& scenes = eng::Scenes::Of(host.rt());
  const int listener = scenes.AddListener([&](const eng::SceneEvent& e) {
    if (e.name != target) return;
    if (e.kind == eng::SceneEventKind::Requested) requested = true;
    if (e.kind == eng::SceneEventKind::Loaded) loaded = true;
  });
  for (auto _ : state) {
    const int page = targets[next][0] == 'P' ? 2 : 10;
    target = targets[next];
    next = 1 - next;
    // The change's own request asks for the loading scene; the target's comes later.
    PBase::Instance()->GotoScene(target);
    requested = loaded = false;
    GameProgressData::SceneIndex = -1;
    double load_cpu = 0;
    while (GameProgressData::SceneIndex != page) {
      const bool loaded_before = loaded;
      const double before = ThreadCpuSeconds();
      host.Step(kFrame);
      if (requested && !loaded_before) load_cpu += ThreadCpuSeconds() - before;
    }
    state.SetIterationTime(load_cpu);
  }
  scenes.RemoveListener(listener);
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
