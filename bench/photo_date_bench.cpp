// The photo date at 1024 x 768. Budgets: a frame with both characters walking stays under
// 1 ms of logic, and under 8 ms (median, real time) with its render on the worker pool; one
// photo (the main camera's capture, the frame drawn over it by the interface camera, the PNG
// written into the photo ring) stays under 100 ms: a one-off, shown behind the popup's 0.5-s
// flash. "process_cpu_ms" is what every thread spent.
//
// Measured on the shared 15-core build machine (pool of 8, load 6 to 9): logic 0.1 ms; the
// rendered frame 3.9 to 4.1 ms median, 25 to 27 ms of CPU over the threads (it was 16.6 ms and
// 46 ms while the princess's body drew its eight pictures over her whole figure and the wall
// and floor overlapped: 1.78 million pixels a frame, now 1.15 million, the set's 0.79 million
// once each); with a backdrop and an effect shown 5.3 ms; one photo 50 ms median.

#include <benchmark/benchmark.h>

#include "app/game_host.h"
#include "app/trace.h"
#include "bench/bench_host.h"
#include "bench/process_cpu.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/testing/temp_folder.h"
#include "framework/scene_flow/loading_scene.h"
#include "framework/scene_flow/p_base.h"
#include "scenes/date/photo/building_event.h"
#include "scenes/date/photo/effect_event.h"
#include "scenes/date/photo/photo_prince.h"
#include "scenes/date/photo/photo_princess.h"
#include "scenes/date/photo/photo_scene.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct PhotoRun {
  eng::testing::TempFolder data;
  tiara::Trace trace;
  std::unique_ptr<tiara::GameHost> host;

  PhotoRun() {
    const tiara::HostOptions options = bench::GameOn(data.Path());
    host = std::make_unique<tiara::GameHost>(options, trace);
    host->Launch();
    Steps(240);  // to "Main"
    PBase::Instance()->GotoScene("PhotoScene");
    Steps(400);  // the change and the intro
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) host->Step(kFrame);
  }
  eng::Runtime& rt() { return host->rt(); }
  // Both characters sent walking from one side of the floor to the other and back.
  void Walk(bool left) {
    for (const char* path : {"Art/Prince/prince", "Art/Princess/princess"}) {
      eng::Object* o = rt().Find(path);
      PhotoPoser* c = PhotoPoser::Of(o);
      const eng::Vec3 target(left ? -3.5f : 3.5f, -1.86f, 4.0f);
      const eng::Vec3 screen = eng::Camera::Main(rt())->WorldToScreenPoint(target);
      rt().Service<eng::Input>().SetPointerPosition(eng::Vec2(screen.x, screen.y));
      host->Step(kFrame);
      c->Pose().DragBegin(nullptr);
      c->Pose().OnDragMove(nullptr, eng::Vec2(0.0f));
    }
  }
};

// render: 0 logic only, 1 the frame drawn, 2 drawn with a backdrop and an effect shown (the
// most the set draws).
void BM_PhotoFrameWalking(benchmark::State& state) {
  const bool render = state.range(0) != 0;
  PhotoRun run;
  if (state.range(0) == 2) {
    run.rt().Find("BackEvent")->GetComponent<BuildingEvent>()->ExeOrder(2);
    run.rt().Find("EffectEvent")->GetComponent<EffectEvent>()->ExeOrder(1);
    run.Steps(60);  // past the fades
  }
  eng::RenderSystem& system = eng::RenderSystem::Of(run.rt());
  int frame = 0;
  bool left = true;
  ProcessCpu cpu(state);
  for (auto _ : state) {
    if (frame++ % 120 == 0) {
      state.PauseTiming();
      run.Walk(left);
      left = !left;
      state.ResumeTiming();
    }
    run.host->Step(kFrame);
    if (render) {
      system.RenderScreen();
      benchmark::DoNotOptimize(system.ScreenImage().Bytes().data());
    }
  }
}
BENCHMARK(BM_PhotoFrameWalking)->ArgName("render")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_PhotoCaptureFrameAndPng(benchmark::State& state) {
  PhotoRun run;
  auto* scene = run.rt().Find("PBase")->GetComponent<PhotoScene>();
  ProcessCpu cpu(state);
  for (auto _ : state) {
    scene->DoSnapshot();
    run.Steps(9);  // the 0.1 s wait of the interface pass
    scene->OnSnapshotClickSave();
    state.PauseTiming();
    scene->OnNotifySnapshotClose();
    run.Steps(1);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PhotoCaptureFrameAndPng)->Unit(benchmark::kMillisecond);

}  // namespace
