// A frame of the eating date at its busiest: the prince drinking his juice as it drains, the
// princess eating a dish while the tea pot pours into her cup. Budgets (mean frame): the
// logic alone under 1 ms, the logic with its 1024 x 768 picture under 12 ms (a page
// scene's picture alone takes about 7 ms on the shared build machine). A full-screen quad
// behind the table cost 9 ms of drawing, so the room is the cameras' clear colour.

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "app/game_host.h"
#include "app/scenario_runner.h"
#include "app/scenario_script.h"
#include "bench/bench_host.h"
#include "engine/render/render_system.h"
#include "engine/testing/temp_folder.h"

namespace {

constexpr const char* kToTheBusyTable = R"(until-scene Main 5
wait 4
drag-at 800 150 to 361 150 1
until-active "Carousel/Entry_3/DateBox/BoxItem_0" 2
wait 1.5
tap "Carousel/Entry_3/DateBox/BoxItem_1"
until-scene EatScene 6
until-active "Art/TalkBox/TalkItem_0" 12
wait 1.6
drag "Art/food/CupPlace1/cup_A" to "Role2/Princess/Model/Look" 1
wait 5
drag "Art/food/teapot" to "Role2/Princess/Model/Look" 0.3
drag "Art/food/JuicePlace/drink" to "Role2/Prince/Model/Look" 0.3
drag "Art/food/dish" to "Role2/Princess/Model/Look" 0.3
)";
// Frames measured per run: the pour and the drain last about 2 s past the last drag.
constexpr int kBusyFrames = 100;

struct BusyTable {
  eng::testing::TempFolder data;
  tiara::Trace trace;
  std::optional<tiara::GameHost> host;

  BusyTable() {
    tiara::ScriptError error;
    auto script = tiara::ParseScript(kToTheBusyTable, error);
    const tiara::HostOptions options = bench::GameOn(data.Path());
    host.emplace(options, trace);
    host->Launch();
    tiara::ScenarioRunner runner(*host, trace, [](const std::string&) {});
    runner.SkipShots();
    runner.Run(*script);
  }
};

void BM_EatBusyFrame(benchmark::State& state) {
  const bool render = state.range(0) != 0;
  auto table = std::make_unique<BusyTable>();
  int frames = 0;
  for (auto _ : state) {
    if (frames == kBusyFrames) {
      state.PauseTiming();
      table.reset();
      table = std::make_unique<BusyTable>();
      frames = 0;
      state.ResumeTiming();
    }
    table->host->Step();
    if (render) {
      eng::RenderSystem& system = eng::RenderSystem::Of(table->host->rt());
      system.RenderScreen();
      benchmark::DoNotOptimize(system.ScreenImage().Bytes().data());
    }
    ++frames;
  }
}
BENCHMARK(BM_EatBusyFrame)->ArgName("render")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
