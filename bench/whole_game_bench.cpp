// Every scene's frames within the whole-game demo (the demo as a whole process is timed by
// bench/process_bench.cpp).
//
// BM_SceneFrames: the demo played in this process, each frame's time taken by the scene that was
// active; "<scene>_ms" is the scene's median frame, "<scene>_total_s" all its frames together
// (undrawn: where the play's time goes). With the screen drawn (on the worker pool, every 60th
// frame, only those counted) the budget is 8 ms a scene; without, 1 ms. A scene over its budget
// is named in the label.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "app/demo_script.h"
#include "app/game_host.h"
#include "app/scenario_runner.h"
#include "app/scenario_script.h"
#include "bench/bench_host.h"
#include "engine/render/render_system.h"
#include "engine/scene/scenes.h"
#include "engine/testing/temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFrameBudgetMs[] = {1, 8};  // without drawing, with it
constexpr int kDrawEvery = 60;

void BM_SceneFrames(benchmark::State& state) {
  const bool draw = state.range(0) != 0;
  std::map<std::string, std::vector<double>> frames;  // milliseconds, by scene
  for (auto _ : state) {
    eng::testing::TempFolder data;
    tiara::Trace trace;
    const tiara::HostOptions options = bench::GameOn(data.Path());
    tiara::GameHost host(options, trace);
    host.Launch();
    long frame = 0;
    auto last = Clock::now();
    host.SetAfterStep([&] {
      const bool drawn = draw && ++frame % kDrawEvery == 0;
      if (drawn) eng::RenderSystem::Of(host.rt()).RenderScreen();
      const auto now = Clock::now();
      if (!draw || drawn)
        frames[eng::Scenes::Of(host.rt()).ActiveSceneName()].push_back(std::chrono::duration<double, std::milli>(now - last).count());
      last = Clock::now();
    });
    tiara::ScriptError error;
    auto script = tiara::ParseScript(tiara::DemoScript(), error);
    tiara::ScenarioRunner runner(host, trace, [](const std::string&) {});
    runner.SkipShots();
    if (runner.Run(*script) != 0) {
      state.SkipWithError("the demo failed");
      return;
    }
  }
  std::string over;
  for (auto& [scene, times] : frames) {
    if (scene.starts_with("Loading") || times.empty()) continue;
    std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2), times.end());
    const double median = times[times.size() / 2];
    state.counters[scene + "_ms"] = median;
    if (!draw) {  // where the play's time goes: the scene's frames together, in seconds
      double total = 0;
      for (double t : times) total += t;
      state.counters[scene + "_total_s"] = total / 1e3;
    }
    if (median > kFrameBudgetMs[draw]) over += scene + " ";
  }
  state.SetLabel(over.empty() ? "every scene within budget" : "over budget: " + over);
}
BENCHMARK(BM_SceneFrames)->ArgName("draw")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
