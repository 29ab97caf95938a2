// The dance date. Budgets (a phone's frame is 16.7 ms):
//   BM_DanceFrame: a frame of the dance proper (both characters dancing, the camera's move
//     playing, three stage effects on): logic under 2 ms median; BM_DanceFrameRendered adds
//     the 1024 x 768 render of every camera, under 12 ms median.
//   BM_RecordSave: what saving a record to its slot costs the frame's thread (the look's
//     files and the record's XML made, the write handed to a worker) under 5 ms;
//     BM_RecordSaveWithCapture adds the PNG of a 1024 x 768 capture, under 8 ms.
//   BM_RecordSaveToDisk: the whole save until it is on disk (each file written durably, on
//     the worker) and the slot marked; no frame waits for it: under 100 ms on a quiet disk.

#include <benchmark/benchmark.h>

#include "app/game_host.h"
#include "bench/bench_host.h"
#include "engine/core/runtime.h"
#include "engine/render/capture.h"
#include "engine/scene/scenes.h"
#include "engine/testing/temp_folder.h"
#include "framework/scene_flow/loading_scene.h"
#include "framework/scene_flow/p_base.h"
#include "framework/storage/game_progress_data.h"
#include "scenes/date/dance/dance_slot.h"
#include "scenes/date/dance/director_manual.h"
#include "scenes/date/dance/role_xml.h"
#include "scenes/date/dance/user_control_ai.h"
#include "toolkit/screen_capture.h"

namespace {

class DanceRun {
 public:
  DanceRun() : host_(bench::GameOn(data_.Path()), trace_) {
    host_.Launch();
    Until([&] { return eng::Scenes::Of(rt()).ActiveSceneName() == "Main" && !LoadingScene::IsLoading(); });
    PBase::Instance()->GotoScene("DanceScene");
    Until([&] { return eng::Scenes::Of(rt()).ActiveSceneName() == "DanceScene" && !LoadingScene::IsLoading(); });
    for (int i = 0; i < 60; ++i) host_.Step();
    director = rt().FindComponent<DirectorManual>();
    // Long enough that every measured frame is one of the dance proper (4.9 s a move).
    director->roleXML->savedType.orderList = std::vector<int>(600, 9);
    director->autoDance();
    for (const char* effect : {"show001", "show002", "show003"}) director->playParticle(effect);
    for (int i = 0; i < 60; ++i) host_.Step();
  }
  eng::Runtime& rt() { return host_.rt(); }
  void Step() { host_.Step(); }
  DirectorManual* director = nullptr;

 private:
  template <class F>
  void Until(F done) {
    for (int i = 0; i < 1200 && !done(); ++i) host_.Step();
  }
  eng::testing::TempFolder data_;
  tiara::Trace trace_;
  tiara::GameHost host_;
};

void BM_DanceFrame(benchmark::State& state) {
  DanceRun run;
  for (auto _ : state) run.Step();
}
BENCHMARK(BM_DanceFrame)->Unit(benchmark::kMillisecond);

void BM_DanceFrameRendered(benchmark::State& state) {
  DanceRun run;
  for (auto _ : state) {
    run.Step();
    benchmark::DoNotOptimize(eng::CaptureScreen(run.rt()));
  }
}
BENCHMARK(BM_DanceFrameRendered)->Unit(benchmark::kMillisecond);

// The frame thread's share: the writes of the previous save end outside the timing.
void SaveOnTheFrame(benchmark::State& state, bool with_capture) {
  DanceRun run;
  const eng::Texture2D* capture = with_capture ? YxUtils::CaptureScreen(false, -1) : nullptr;
  for (auto _ : state) {
    dance_slot::Save(*run.director->roleXML, run.director->princess.Get(), capture);
    state.PauseTiming();
    dance_slot::FinishSaves();
    state.ResumeTiming();
  }
}

void BM_RecordSave(benchmark::State& state) { SaveOnTheFrame(state, false); }
BENCHMARK(BM_RecordSave)->Unit(benchmark::kMillisecond);

void BM_RecordSaveWithCapture(benchmark::State& state) { SaveOnTheFrame(state, true); }
BENCHMARK(BM_RecordSaveWithCapture)->Unit(benchmark::kMillisecond);

void BM_RecordSaveToDisk(benchmark::State& state) {
  DanceRun run;
  for (auto _ : state) {
    dance_slot::Save(*run.director->roleXML, run.director->princess.Get(), nullptr);
    dance_slot::FinishSaves();
  }
}
BENCHMARK(BM_RecordSaveToDisk)->Unit(benchmark::kMillisecond);

}  // namespace
