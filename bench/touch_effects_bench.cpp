// One frame of the drinks' and swipes' effects: a fluid surface with 10 waves updated
// (heights, ageing, normals over 194 vertices) plus 4 scratch ribbons of 12 points drawn on a
// 1024 x 768 picture (held and filled together, as a camera pass does). Target: under 0.5 ms.
//
// A cup of tea as the meal makes it: poured from empty to its level over the first second
// while the five ripples it starts with run their two seconds: 130 surface updates of 1/60 s
// (a ripple goes at most one an update). Drawn: the surface is looked at after every update,
// as when a camera draws it each frame; unseen: nothing draws it. Target: under 3 ms drawn
// (23 us an update), under 0.5 ms unseen.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/physics/physics_types.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/material.h"
#include "engine/platform/worker_pool.h"
#include "engine/render/rasterizer.h"
#include "engine/render/render_system.h"
#include "engine/render/render_types.h"
#include "toolkit/effects/vn_fluid_wave.h"
#include "toolkit/effects/vn_scratch_render.h"
#include "toolkit/toolkit_types.h"

namespace {

// A runtime with one fluid surface, which starts at the runtime's first step.
struct FluidOn {
  eng::Runtime rt;
  VnFluidWave* fluid = nullptr;
  FluidOn() {
    rt.GetLog().SetEcho(false);
    eng::RegisterPhysicsTypes(rt.Types());
    eng::RegisterRenderTypes(rt.Types());
    RegisterToolkitTypes(rt.Types());
    fluid = rt.CreateObject("tea")->AddComponent<VnFluidWave>();
  }
};

void BM_FluidTenWavesAndFourRibbons(benchmark::State& state) {
  FluidOn on;
  eng::Runtime& rt = on.rt;
  VnFluidWave* fluid = on.fluid;
  fluid->MaxRadius = 0.5f;
  fluid->SetBaseHeight(0.3f);
  rt.Step();
  for (int i = 0; i < 10; ++i) fluid->AddWaveInLocalPosition(eng::Vec2(0.02f * i, -0.01f * i), 5, 0.05f, 3);
  eng::Material* material = eng::Material::Create(rt, eng::kScratchShader);
  std::vector<std::unique_ptr<VnScratchRender>> ribbons;
  for (int k = 0; k < 4; ++k) {
    auto r = std::make_unique<VnScratchRender>();
    r->SetProperties(material, 0.015f, 0.02f, {1, 0.19f, 0, 0.78f}, {1, 0.19f, 0, 0.78f}, {1, 1, 1, 1}, 0, 1e9f,
                     0.001f);
    r->AddScratch({0.1f, 0.2f + 0.2f * k}, {0.9f, 0.3f + 0.2f * k});
    ribbons.push_back(std::move(r));
  }
  const int part = static_cast<int>(state.range(0));  // 0 both, 1 the fluid, 2 the ribbons
  for (auto _ : state) {
    if (part != 2) {
      fluid->UpdateSurface(1.0f / 60.0f);
      benchmark::DoNotOptimize(fluid->GetMesh());  // as drawn every frame: the heights and normals written
    }
    if (part != 1) {
      // As in a camera's pass: the ribbons' draws are held and filled together.
      eng::RasterRecording recording(eng::RenderSystem::Of(rt).ActiveImage(), eng::WorkerPool::Shared());
      for (auto& r : ribbons) r->Render(rt);
    }
  }
  state.counters["waves"] = static_cast<double>(fluid->Waves().size());
  state.counters["vertices"] = fluid->GetMesh()->VertexCount();
}
BENCHMARK(BM_FluidTenWavesAndFourRibbons)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_TeaPouredWithFiveRipples(benchmark::State& state) {
  FluidOn on;
  VnFluidWave* tea = on.fluid;
  // The cups' own settings.
  tea->MaxRadius = 0.18f;
  tea->EdgeLayerMask = 0;
  tea->MaxRange = 0.006f;
  tea->MoveSpeed = 0.3f;
  tea->Frequency = 14;
  tea->Damping = 0.01f;
  tea->Duration = 1;
  tea->DestoryDamping = 0.006f;
  tea->DestoryDelay = 1;
  tea->SetBaseHeight(0);
  on.rt.Step();
  const bool drawn = state.range(0) == 1;
  constexpr float kLevel = 0.04f, kFrame = 1.0f / 60.0f;
  for (auto _ : state) {
    for (int i = 0; i < 5; ++i) tea->AddWaveInLocalPosition(eng::Vec2(0.008f * i - 0.016f, 0.01f - 0.005f * i));
    for (int frame = 0; frame < 130; ++frame) {
      if (frame < 60) tea->SetBaseHeight(kLevel * static_cast<float>(frame + 1) / 60.0f);
      tea->UpdateSurface(kFrame);
      if (drawn) benchmark::DoNotOptimize(tea->GetMesh());
    }
    if (!tea->Waves().empty()) state.SkipWithError("the ripples outlived their two seconds");
  }
}
BENCHMARK(BM_TeaPouredWithFiveRipples)->ArgName("drawn")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
