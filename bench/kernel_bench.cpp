// The kernel's costs: per-frame hooks, and many pending delayed calls, routines and destroys.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/runtime.h"

namespace eng {
namespace {

// Each hook does no more than bump a counter, so the measured time is nearly all the kernel's own
// dispatching.
class Ticker : public Component {
  ENG_COMPONENT(Ticker, Component)
 public:
  int frames = 0;
  int calls = 0;
  // The delayed calls find the method by this string, so it has to match the one given to Invoke.
  static void Describe(TypeBuilder<Ticker>& b) { b.Method("Call", &Ticker::Call); }
  void Call() { ++calls; }
  Routine Wait(float seconds) {
    WaitSeconds pause{seconds};
    co_await pause;
    ++calls;
  }

 protected:
  void OnFrame() override { ++frames; }
};

Runtime& Quiet(Runtime& rt) {
  rt.GetLog().SetEcho(false);
  return rt;
}

void BM_FrameOverComponents(benchmark::State& state) {
  Runtime rt;
  Quiet(rt);
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) rt.CreateObject("o")->AddComponent<Ticker>();
  // An untimed first frame keeps any one-off work for the new components out of the measurement.
  rt.Step();
  for (auto _ : state) rt.Step();
  // The rate is inverted into seconds per component: 10000 components in a 200 us frame give 200
  // us / 10000 = 20 ns.
  state.counters["ns_per_component"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOverComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Each iteration gets a fresh runtime, made and dropped outside the timed part.
struct FreshRuntime {
  std::unique_ptr<Runtime> rt;
  // Returns with the timer still paused, so the caller builds its objects and then calls
  // ResumeTiming. Pointers into the previous runtime die here.
  Runtime& Make(benchmark::State& state) {
    state.PauseTiming();
    rt.reset();
    rt = std::make_unique<Runtime>();
    Quiet(*rt);
    return *rt;
  }
};

void BM_PendingDelayedCalls(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  FreshRuntime fresh;
  for (auto _ : state) {
    Runtime& rt = fresh.Make(state);
    auto* t = rt.CreateObject("o")->AddComponent<Ticker>();
    state.ResumeTiming();
    for (int i = 0; i < n; ++i) t->Invoke("Call", static_cast<float>(rt.GetRandom().Range(0.0f, 1.0f)));
    // Delays reach up to 1 s; at 60 frames a second 62 steps cover 1.03 s, enough for the longest.
    for (int f = 0; f < 62; ++f) rt.Step();
    benchmark::DoNotOptimize(t->calls);
  }
  state.SetComplexityN(n);
}
// The sizes are 2500, 4096, 16384 and 40000: both ends plus the powers of 4 between. Complexity
// fits a growth curve through them, using the n given to SetComplexityN.
BENCHMARK(BM_PendingDelayedCalls)->RangeMultiplier(4)->Range(2500, 40000)->Complexity()->Unit(benchmark::kMillisecond);

void BM_PendingRoutines(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  FreshRuntime fresh;
  for (auto _ : state) {
    Runtime& rt = fresh.Make(state);
    auto* t = rt.CreateObject("o")->AddComponent<Ticker>();
    state.ResumeTiming();
    for (int i = 0; i < n; ++i) t->StartRoutine(t->Wait(rt.GetRandom().Range(0.0f, 1.0f)));
    for (int f = 0; f < 62; ++f) rt.Step();
    benchmark::DoNotOptimize(t->calls);
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_PendingRoutines)->RangeMultiplier(4)->Range(2500, 40000)->Complexity()->Unit(benchmark::kMillisecond);

void BM_PendingDestroys(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  FreshRuntime fresh;
  for (auto _ : state) {
    Runtime& rt = fresh.Make(state);
    Object* parent = rt.CreateObject("parent");
    std::vector<Object*> objects;
    for (int i = 0; i < n; ++i) {
      // Odd objects go under the parent and even ones have none, so both kinds of removal are
      // timed. The parent itself is not destroyed.
      Object* o = rt.CreateObject("o", i % 2 ? parent : nullptr);
      o->AddComponent<Ticker>();
      objects.push_back(o);
    }
    state.ResumeTiming();
    for (Object* o : objects) rt.Destroy(o);
    // Timed together with the requests, so work they leave for the frame is counted too.
    rt.Step();
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_PendingDestroys)->RangeMultiplier(4)->Range(2500, 40000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace eng
