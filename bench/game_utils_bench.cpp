// Named events of a scene's GameUtils with 100 registered listeners: one raise, and a raise
// of every one of them.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "framework/utils/game_utils.h"

namespace {

// Each listener captures this to reach raised, so a Table has to stay where it was built: a copied
// or moved one would still count into the original. The names run from Reset0 to Reset99.
struct Table {
  Table() {
    rt.GetLog().SetEcho(false);
    utils = rt.CreateObject("GameUtils")->AddComponent<GameUtils>();
    for (int i = 0; i < 100; ++i) {
      names.push_back("Reset" + std::to_string(i));
      utils->addEvent(names.back(), [this] { ++raised; });
    }
  }
  eng::Runtime rt;
  GameUtils* utils;
  std::vector<std::string> names;
  long raised = 0;
};

void BM_InvokEventOneOfHundred(benchmark::State& state) {
  Table t;
  for (auto _ : state) t.utils->invokEvent("Reset57");
  benchmark::DoNotOptimize(t.raised);
}
BENCHMARK(BM_InvokEventOneOfHundred)->Unit(benchmark::kNanosecond);

// One iteration raises 100 events, so divide its time by 100 before comparing it with the single
// raise.
void BM_InvokEventAllHundred(benchmark::State& state) {
  Table t;
  for (auto _ : state)
    for (const std::string& name : t.names) t.utils->invokEvent(name);
  benchmark::DoNotOptimize(t.raised);
}
BENCHMARK(BM_InvokEventAllHundred)->Unit(benchmark::kMicrosecond);

}  // namespace
