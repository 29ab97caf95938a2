// A frame of the home scene "Main" with the carousel moving (a finger dragging it to and fro
// below the entries) and three reward hearts in flight to their slots, in the game's own
// content and host: logic alone, and logic with its render at 1024 x 768 on the worker pool.
// Budget: a frame under 0.5 ms of logic, and under 10 ms with its render (about 1.5 ms of it on
// the main thread), well inside a phone's 16.7 ms; measured on a shared, loaded machine.

#include <benchmark/benchmark.h>

#include <cmath>

#include "app/game_host.h"
#include "app/trace.h"
#include "bench/bench_host.h"
#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "engine/testing/temp_folder.h"
#include "framework/scene_flow/loading_scene.h"
#include "framework/scene_flow/p_base.h"
#include "framework/storage/game_progress_data.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct HomeRun {
  HomeRun() {
    options = bench::GameOn(data.Path());
    host = std::make_unique<tiara::GameHost>(options, trace);
    host->Launch();
    for (int i = 0; i < 600; ++i) host->Step(kFrame);  // the start-up and the sweep
  }
  // Home again from the dress-up with three reward hearts: they fly for about a second.
  void ComeHomeWithHearts() {
    PBase::Instance()->GotoScene("P002");
    while (GameProgressData::SceneIndex != 3 || LoadingScene::IsLoading()) host->Step(kFrame);
    GameProgressData::Instance().SaveRewardHeart(3);
    GameProgressData::Instance().SaveCollectHeart(0);
    PBase::Instance()->GotoScene("Main");
    while (LoadingScene::IsLoading() || !PBase::Instance() || PBase::Instance()->GetPageNum() != PageNumber::Main)
      host->Step(kFrame);
    for (int i = 0; i < 66; ++i) host->Step(kFrame);  // the hearts take off after 1 s
    host->rt().Service<eng::Input>().PressTouch(0, eng::Vec2(512, 150));
  }
  // One frame: the finger sways 200 pixels either side, the hearts fly.
  void Frame(int n) {
    const float x = 512.0f + 200.0f * std::sin(static_cast<float>(n) * 0.05f);
    host->rt().Service<eng::Input>().MoveTouch(0, eng::Vec2(x, 150));
    host->Step(kFrame);
  }

  eng::testing::TempFolder data;
  tiara::Trace trace;
  tiara::HostOptions options;
  std::unique_ptr<tiara::GameHost> host;
};

void Run(benchmark::State& state, bool render) {
  HomeRun run;
  eng::RenderSystem& system = eng::RenderSystem::Of(run.host->rt());
  int n = 0;
  run.ComeHomeWithHearts();
  for (auto _ : state) {
    if (n % 60 == 59) {  // the flight lasts about a second: start another
      state.PauseTiming();
      run.host->rt().Service<eng::Input>().ReleaseTouch(0);
      run.host->Step(kFrame);
      run.ComeHomeWithHearts();
      state.ResumeTiming();
    }
    run.Frame(n++);
    if (render) system.RenderScreen();
  }
}

void BM_HomeFrameLogic(benchmark::State& state) { Run(state, false); }
void BM_HomeFrameWithRender(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_HomeFrameLogic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HomeFrameWithRender)->Unit(benchmark::kMicrosecond);

}  // namespace
