// The tween phase with 10,000 running tweens: time per frame, and allocations per frame
// (which must be none once every tween has started).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/runtime.h"
#include "engine/tween/tween_manager.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// Out of line, so the compiler does not pair an inlined malloc with an inlined free.
[[gnu::noinline]] void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace eng {
namespace {

constexpr int kTweens = 10000;

// Runs frames while timing them; reports allocations per frame and fails on any.
void TimeFrames(benchmark::State& state, Runtime& rt) {
  for (int i = 0; i < 3; ++i) rt.Step();  // every tween has started
  const long before = g_allocations.load();
  long frames = 0;
  for (auto _ : state) {
    rt.Step();
    ++frames;
  }
  const long allocations = g_allocations.load() - before;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["live"] = static_cast<double>(TweenManager::Of(rt).LiveCount());
  if (allocations != 0) state.SkipWithError("the steady tween phase allocated");
}

void BM_TransformTweens(benchmark::State& state) {
  Runtime rt;
  rt.GetLog().SetEcho(false);
  TweenManager& tw = TweenManager::Of(rt);
  for (int i = 0; i < kTweens; ++i) {
    Object* o = rt.CreateObject("o");
    const float d = 0.5f + static_cast<float>(i % 7) * 0.1f;
    switch (i % 4) {
      case 0: tw.MoveLocal(o, Vec3(1, 2, 3), d).SetLoops(-1, LoopType::Yoyo); break;
      case 1: tw.RotateLocal(o, Vec3(0, 90, 0), d).SetLoops(-1, LoopType::Restart).SetEase(Ease::InOutSine); break;
      case 2: tw.Scale(o, 2.0f, d).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutBack); break;
      default: tw.Move(o, Vec3(-1, 0, 4), d).SetLoops(-1, LoopType::Incremental).OnUpdate([] {}); break;
    }
  }
  TimeFrames(state, rt);
}
BENCHMARK(BM_TransformTweens)->Unit(benchmark::kMicrosecond);

// Sequences of two members, value tweens through getters and setters, shakes.
void BM_MixedTweens(benchmark::State& state) {
  Runtime rt;
  rt.GetLog().SetEcho(false);
  TweenManager& tw = TweenManager::Of(rt);
  static float values[kTweens];
  for (int i = 0; i < kTweens; ++i) {
    Object* o = rt.CreateObject("o");
    float* v = &values[i];
    switch (i % 3) {
      case 0: {
        Sequence& s = tw.NewSequence();
        s.Append(tw.MoveLocal(o, Vec3(1, 0, 0), 0.4f)).Append(tw.Scale(o, 0.5f, 0.4f)).AppendCallback([] {});
        s.SetLoops(-1).SetEase(Ease::InOutSine);
        break;
      }
      case 1:
        tw.Value<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.7f).SetLoops(-1, LoopType::Yoyo);
        break;
      default: tw.ShakePosition(o, 0.8f, 1.0f).SetLoops(-1); break;
    }
  }
  TimeFrames(state, rt);
}
BENCHMARK(BM_MixedTweens)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace eng
