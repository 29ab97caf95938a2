// The built-in demo as `tiara play` runs it, with its pictures and without, and the screen
// of a page scene drawn on its own. Budgets: the demo at least 300 times real time with its
// pictures and 1,500 times without ("times_real_time"); a page scene's screen under 4 ms.

#include <benchmark/benchmark.h>

#include <optional>

#include "app/demo_script.h"
#include "app/game_host.h"
#include "app/scenario_runner.h"
#include "app/scenario_script.h"
#include "bench/bench_host.h"
#include "bench/process_cpu.h"
#include "engine/render/render_system.h"
#include "engine/testing/temp_folder.h"

namespace {

struct DemoRun {
  eng::testing::TempFolder data;
  eng::testing::TempFolder shots;
  tiara::Trace trace;
  std::optional<tiara::GameHost> host;
  double game_seconds = 0;

  // Runs a script (the demo unless given) on a fresh game.
  void Run(bool with_shots, const std::string& text = tiara::DemoScript()) {
    tiara::ScriptError error;
    auto script = tiara::ParseScript(text, error);
    const tiara::HostOptions options = bench::GameOn(data.Path());
    host.emplace(options, trace);
    host->Launch();
    tiara::ScenarioRunner runner(*host, trace, [](const std::string&) {});
    if (with_shots)
      runner.SetShotsFolder(shots.Path());
    else
      runner.SkipShots();
    runner.Run(*script);
    game_seconds = host->Running() ? host->rt().GetClock().RealTimeExact() : 0;
  }
};

void BM_Demo(benchmark::State& state) {
  const bool with_shots = state.range(0) != 0;
  double game = 0;
  ProcessCpu cpu(state);
  for (auto _ : state) {
    DemoRun run;
    run.Run(with_shots);
    game += run.game_seconds;
  }
  state.counters["times_real_time"] = benchmark::Counter(game, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Demo)->ArgName("shots")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The screen of the first page scene, drawn again and again (every enabled camera).
void BM_PageSceneScreen(benchmark::State& state) {
  DemoRun run;
  run.Run(false, "until-scene Main 5\ngoto P001\nuntil-scene P001 10\nwait 0.5\n");
  eng::RenderSystem& system = eng::RenderSystem::Of(run.host->rt());
  ProcessCpu cpu(state);
  for (auto _ : state) {
    system.RenderScreen();
    benchmark::DoNotOptimize(system.ScreenImage().Bytes().data());
  }
}
BENCHMARK(BM_PageSceneScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
