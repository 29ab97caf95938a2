// Per-object engine operations at 1,000, 4,000 and 16,000 objects: each must cost in
// proportion to that object's own routines, tweens, children, widgets, colliders, bodies and
// delayed calls,
// so the budget is linear growth: the 16k run no more than 20 times the 1k run, for every
// pattern below, each size timed from cold caches.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_atlas.h"
#include "engine/ui/ui_collider.h"

namespace eng {
namespace {

class Spinning : public Component {
  ENG_COMPONENT(Spinning, Component)
 public:
  static void Describe(TypeBuilder<Spinning>&) {}
  static Routine Spin() {
    for (NextFrame next;;) co_await next;
  }
};

std::vector<Object*> MakeRoots(Runtime& rt, int n, bool with_routine) {
  std::vector<Object*> objects;
  objects.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    Object* o = rt.CreateObject("o");
    if (with_routine) o->AddComponent<Spinning>()->StartRoutine(Spinning::Spin());
    objects.push_back(o);
  }
  return objects;
}

// Sweeps a buffer larger than the last-level cache (32 MB here) so the timed part of every
// size starts from main memory. Otherwise the small sizes would find in the caches all that
// their set-up just made, and the large ones would not: the ratio would measure the caches'
// size, not how the work grows.
void EvictCaches() {
  static std::vector<std::uint64_t> sweep((std::size_t{64} << 20) / sizeof(std::uint64_t));
  std::uint64_t sum = 0;
  for (std::uint64_t& v : sweep) v += 1;
  for (std::uint64_t v : sweep) sum += v;
  benchmark::DoNotOptimize(sum);
}

// The timed part, kept out of line so a profiler can pick it out:
//   valgrind --tool=callgrind --toggle-collect='*TimedPart*' build/bench/bench_object_scaling
template <class Act>
[[gnu::noinline]] void TimedPart(Act& act, Runtime& rt, const std::vector<Object*>& objects) {
  act(rt, objects);
}

// Times `act(rt, objects)` on a fresh runtime that `setup(rt)` filled with objects; making
// and destroying the runtimes stays outside the timing.
template <class Setup, class Act>
void OnFreshRuntimes(benchmark::State& state, Setup setup, Act act) {
  std::unique_ptr<Runtime> held;
  for (auto _ : state) {
    state.PauseTiming();
    held.reset();
    held = std::make_unique<Runtime>();
    std::vector<Object*> objects = setup(*held);
    EvictCaches();
    state.ResumeTiming();
    TimedPart(act, *held, objects);
  }
}

int Count(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

#define AT_EACH_SIZE ArgsProduct({{1000, 4000, 16000}})->Unit(benchmark::kMillisecond)
#define AT_EACH_SIZE_BOTH_WAYS(flag) \
  ArgsProduct({{1000, 4000, 16000}, {0, 1}})->ArgNames({"objects", flag})->Unit(benchmark::kMillisecond)

// Destroying N objects that each run a routine, flushed in one frame.
void BM_DestroyObjectsWithRoutines(benchmark::State& state) {
  OnFreshRuntimes(
      state, [&](Runtime& rt) { return MakeRoots(rt, Count(state), true); },
      [](Runtime& rt, const std::vector<Object*>& objects) {
        for (Object* o : objects) rt.Destroy(o);
        rt.Step();
      });
}
BENCHMARK(BM_DestroyObjectsWithRoutines)->AT_EACH_SIZE;

// Deactivating N objects that each run a routine (which stops it).
void BM_DeactivateObjectsWithRoutines(benchmark::State& state) {
  OnFreshRuntimes(
      state, [&](Runtime& rt) { return MakeRoots(rt, Count(state), true); },
      [](Runtime&, const std::vector<Object*>& objects) {
        for (Object* o : objects) o->SetActive(false);
      });
}
BENCHMARK(BM_DeactivateObjectsWithRoutines)->AT_EACH_SIZE;

// Killing the tweens of each of N targets, one kill per target; with `restart`, the
// kill-then-start pattern of widgets that restart their animation.
void BM_KillTweensByTarget(benchmark::State& state) {
  const bool restart = state.range(1) != 0;
  OnFreshRuntimes(
      state,
      [&](Runtime& rt) {
        std::vector<Object*> objects = MakeRoots(rt, Count(state), false);
        for (Object* o : objects) TweenManager::Of(rt).Move(o, Vec3(1, 2, 3), 1.0f);
        return objects;
      },
      [restart](Runtime& rt, const std::vector<Object*>& objects) {
        TweenManager& tweens = TweenManager::Of(rt);
        for (Object* o : objects) {
          tweens.Kill(TweenId(o));
          if (restart) tweens.Scale(o, 2.0f, 1.0f);
        }
      });
}
BENCHMARK(BM_KillTweensByTarget)->AT_EACH_SIZE_BOTH_WAYS("restart");

// Shutting down a runtime of N root objects; with `immediate`, DestroyImmediate of each.
void BM_TearDownRoots(benchmark::State& state) {
  const bool immediate = state.range(1) != 0;
  OnFreshRuntimes(
      state, [&](Runtime& rt) { return MakeRoots(rt, Count(state), false); },
      [immediate](Runtime& rt, const std::vector<Object*>& objects) {
        if (!immediate) return rt.Shutdown();
        for (Object* o : objects) rt.DestroyImmediate(o);
      });
}
BENCHMARK(BM_TearDownRoots)->AT_EACH_SIZE_BOTH_WAYS("immediate");

// Making an object under each of N parents while the N parents are roots.
void BM_CreateUnderParentAmongRoots(benchmark::State& state) {
  OnFreshRuntimes(
      state, [&](Runtime& rt) { return MakeRoots(rt, Count(state), false); },
      [](Runtime& rt, const std::vector<Object*>& parents) {
        for (Object* p : parents) rt.CreateObject("child", p);
      });
}
BENCHMARK(BM_CreateUnderParentAmongRoots)->AT_EACH_SIZE;

// Destroying one child (the middle one of three) of each of N parents, flushed in one frame.
void BM_DestroyOneChildEach(benchmark::State& state) {
  OnFreshRuntimes(
      state,
      [&](Runtime& rt) {
        std::vector<Object*> doomed;
        for (Object* p : MakeRoots(rt, Count(state), false)) {
          rt.CreateObject("a", p);
          doomed.push_back(rt.CreateObject("b", p));
          rt.CreateObject("c", p);
        }
        return doomed;
      },
      [](Runtime& rt, const std::vector<Object*>& doomed) {
        for (Object* o : doomed) rt.Destroy(o);
        rt.Step();
      });
}
BENCHMARK(BM_DestroyOneChildEach)->AT_EACH_SIZE;

// Destroying at once, N times, the first child of a parent of N children, found by index.
void BM_DestroyFirstChildByIndex(benchmark::State& state) {
  OnFreshRuntimes(
      state,
      [&](Runtime& rt) {
        Object* parent = rt.CreateObject("parent");
        for (int i = 0; i < Count(state); ++i) rt.CreateObject("child", parent);
        return std::vector<Object*>{parent};
      },
      [](Runtime& rt, const std::vector<Object*>& parent) {
        while (!parent[0]->Children().empty()) rt.DestroyImmediate(parent[0]->Children()[0]);
      });
}
BENCHMARK(BM_DestroyFirstChildByIndex)->AT_EACH_SIZE;

// Destroying at once every other child of a parent of N children, asking the last child's
// sibling index after each.
void BM_SiblingIndexAfterDestroy(benchmark::State& state) {
  OnFreshRuntimes(
      state,
      [&](Runtime& rt) {
        Object* parent = rt.CreateObject("parent");
        std::vector<Object*> children;
        for (int i = 0; i < Count(state); ++i) children.push_back(rt.CreateObject("child", parent));
        return children;
      },
      [](Runtime& rt, const std::vector<Object*>& children) {
        int sum = 0;
        for (std::size_t i = 0; i + 1 < children.size(); i += 2) {
          rt.DestroyImmediate(children[i]);
          sum += children.back()->SiblingIndex();
        }
        benchmark::DoNotOptimize(sum);
      });
}
BENCHMARK(BM_SiblingIndexAfterDestroy)->AT_EACH_SIZE;

// One component with N delayed calls of N names pending: each name asked for, then
// cancelled.
void BM_CancelInvokeByName(benchmark::State& state) {
  std::vector<std::string> names;
  for (int i = 0; i < Count(state); ++i) names.push_back("Call" + std::to_string(i));
  OnFreshRuntimes(
      state,
      [&](Runtime& rt) {
        Object* o = rt.CreateObject("o");
        auto* owner = o->AddComponent<Spinning>();
        for (const std::string& name : names) owner->Invoke(name, 10.0f);
        return std::vector<Object*>{o};
      },
      [&](Runtime&, const std::vector<Object*>& o) {
        auto* owner = o[0]->GetComponent<Spinning>();
        int pending = 0;
        for (const std::string& name : names) {
          pending += owner->IsInvoking(name);
          owner->CancelInvoke(name);
        }
        benchmark::DoNotOptimize(pending);
      });
}
BENCHMARK(BM_CancelInvokeByName)->AT_EACH_SIZE;

// Making N touchable widgets (each joins the toolkit's registry), then destroying them in
// the order they were made, flushed in one frame.
void BM_CreateAndDestroyWidgets(benchmark::State& state) {
  OnFreshRuntimes(
      state, [](Runtime&) { return std::vector<Object*>(); },
      [&](Runtime& rt, const std::vector<Object*>&) {
        std::vector<Object*> widgets = MakeRoots(rt, Count(state), false);
        for (Object* o : widgets) o->AddComponent<UiCollider>()->size = Vec3(10, 10, 0);
        for (Object* o : widgets) rt.Destroy(o);
        rt.Step();
      });
}
BENCHMARK(BM_CreateAndDestroyWidgets)->AT_EACH_SIZE;

// Destroys N objects whose colliders take part in the physics world (placed and in the
// simulation), flushed in one frame; with a rigidbody on each object when `with_bodies`, so
// every body leaves the simulation with its collider.
void DestroyObjectsWithColliders(benchmark::State& state, bool with_bodies) {
  OnFreshRuntimes(
      state,
      [&](Runtime& rt) {
        std::vector<Object*> objects = MakeRoots(rt, Count(state), false);
        for (std::size_t i = 0; i < objects.size(); ++i) {
          objects[i]->GetTransform().SetPosition(Vec3(static_cast<float>(i % 128) * 2, static_cast<float>(i / 128) * 2, 0));
          objects[i]->AddComponent<BoxCollider>();
          if (with_bodies) objects[i]->AddComponent<Rigidbody>();
        }
        rt.Step(0.05f);  // a fixed step: every collider placed and in the simulation
        return objects;
      },
      [](Runtime& rt, const std::vector<Object*>& objects) {
        for (Object* o : objects) rt.Destroy(o);
        rt.Step(0.001f);  // the flush, with no fixed step due
      });
}

// The heaviest patterns per object: destruction reads about 25 cache lines of each object,
// its collider and Bullet's records (38 with a body), 26 MB in all at 16k (39 MB), near or
// over the size of the last-level cache. Where that cache is smaller or shared with busy
// neighbours, the 16k run reads part of it from main memory twice and its ratio nears the
// budget, while the instructions per object stay flat under callgrind (about 5,100 at both
// sizes, 6,700 with bodies).
// Building an atlas of N sprites one at a time, then finding each by name.
void BM_AtlasOfSprites(benchmark::State& state) {
  const int n = Count(state);
  std::vector<std::string> names;
  for (int i = 0; i < n; ++i) names.push_back("sprite" + std::to_string(i));
  OnFreshRuntimes(
      state, [](Runtime&) { return std::vector<Object*>{}; },
      [&names](Runtime& rt, const std::vector<Object*>&) {
        Atlas* atlas = Atlas::Create(rt, "atlas");
        int x = 0;
        for (const std::string& name : names) atlas->AddSprite(AtlasSprite{name, x++, 0, 1, 1});
        for (const std::string& name : names) benchmark::DoNotOptimize(atlas->GetSprite(name));
      });
}
BENCHMARK(BM_AtlasOfSprites)->AT_EACH_SIZE;

void BM_DestroyObjectsWithColliders(benchmark::State& state) { DestroyObjectsWithColliders(state, false); }
BENCHMARK(BM_DestroyObjectsWithColliders)->AT_EACH_SIZE;

void BM_DestroyObjectsWithBodies(benchmark::State& state) { DestroyObjectsWithColliders(state, true); }
BENCHMARK(BM_DestroyObjectsWithBodies)->AT_EACH_SIZE;

}  // namespace
}  // namespace eng
