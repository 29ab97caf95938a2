// Idle frames of the tiara program: the game's first scene loaded, nothing happening.

#include <benchmark/benchmark.h>

#include "app/game_host.h"
#include "bench/bench_host.h"
#include "engine/testing/temp_folder.h"

namespace {

void BM_IdleFrames(benchmark::State& state) {
  eng::testing::TempFolder data;
  tiara::Trace trace;
  const tiara::HostOptions options = bench::GameOn(data.Path());
  tiara::GameHost host(options, trace);
  host.Launch();
  for (int i = 0; i < 600; ++i) host.Step();  // past start-up
  for (auto _ : state) host.Step();
  state.counters["frames_per_second"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_IdleFrames);

}  // namespace
