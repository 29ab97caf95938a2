// One frame of 200 particle systems at their steady state (about 50 particles each), with
// and without collision queries.

#include <benchmark/benchmark.h>

#include "engine/core/runtime.h"
#include "engine/fx/fx_system.h"
#include "engine/fx/particle_system.h"

namespace {

void ParticleFrame(benchmark::State& state) {
  const bool collide = state.range(0) != 0;
  eng::Runtime rt;
  if (collide)
    eng::FxSystem::Of(rt).SetCollisions(
        [](eng::Vec3, eng::Vec3 to, unsigned) -> std::optional<eng::SegmentHit> {
          if (to.z < 1000) return std::nullopt;  // a wall nothing reaches: every particle asks
          return eng::SegmentHit{};
        });
  for (int i = 0; i < 200; ++i) {
    eng::Object* o = rt.CreateObject("fx" + std::to_string(i));
    o->GetTransform().SetPosition(eng::Vec3(static_cast<float>(i), 0, 0));
    auto* ps = o->AddComponent<eng::ParticleSystem>();
    ps->SetShapeAngle(25);
    ps->SetCollisionEnabled(collide);
  }
  for (int i = 0; i < 6 * 60; ++i) rt.Step();  // past the first lifetime
  for (auto _ : state) rt.Step();
  state.counters["particles"] = static_cast<double>(rt.FindComponents<eng::ParticleSystem>().size() *
                                                    rt.FindComponent<eng::ParticleSystem>()->ParticleCount());
}
BENCHMARK(ParticleFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
