// A full scene change of the game, from the scene base's request to the new scene's OnLoaded:
// the loading scene added, covered, the blank scene, the target scene, uncovered, the loading
// check. Simulated time costs nothing, so the time measured is the CPU of every frame of the
// change (the target being under 5 ms), with the game's own content and host.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/game_host.h"
#include "app/trace.h"
#include "bench/bench_host.h"
#include "engine/testing/temp_folder.h"
#include "framework/scene_flow/loading_scene.h"
#include "framework/scene_flow/p_base.h"
#include "framework/storage/game_progress_data.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_SceneChange(benchmark::State& state) {
  eng::testing::TempFolder data;
  tiara::Trace trace;
  const tiara::HostOptions options = bench::GameOn(data.Path());
  tiara::GameHost host(options, trace);
  host.Launch();
  for (int i = 0; i < 240; ++i) host.Step(kFrame);  // the start-up, to "Main"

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

}  // namespace
