// The spa's busiest frames with the game's own content and host: the shampoo step with forty
// bubbles on the hair (its ray test against them every move), the shower step popping one
// bubble a frame, and the face mask step stamping its largest brush (3 times the brush's size)
// into the face's paint mask every move. Each runs logic alone (render:0) and with the
// 1024 x 768 picture (render:1). Budget (median, real time): logic at most 1 ms a frame
// (measured 0.03 ms; the mask's 0.013 ms, 0.021 ms when its stamps were shaded pixel by pixel),
// with the picture at most 14 ms (measured 11-12 ms on a shared machine), inside a phone's 16.7 ms.
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/game_host.h"
#include "app/trace.h"
#include "bench/bench_host.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/capture.h"
#include "engine/testing/temp_folder.h"
#include "engine/ui/ui_camera.h"
#include "framework/scene_flow/p_base.h"
#include "scenes/makeover/spa/p005_bubble.h"
#include "scenes/makeover/spa/p005_scene.h"
#include "widgets/drag_object.h"
#include "widgets/trays/tray_container.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kBubbles = 40;

struct Spa {
  eng::testing::TempFolder data;
  tiara::Trace trace;
  std::unique_ptr<tiara::GameHost> host;
  P005Scene* scene = nullptr;

  Spa() {
    const tiara::HostOptions options = bench::GameOn(data.Path());
    host = std::make_unique<tiara::GameHost>(options, trace);
    host->Launch();
    Frames(240);
    PBase::Instance()->GotoScene("P005");
    Frames(180);
    scene = dynamic_cast<P005Scene*>(PBase::Instance());
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) host->Step(kFrame);
  }
  DragObject* Tool(int step) { return scene->Tray(step)->ControlItems()[0]->GetComponent<DragObject>(); }
  // Forty bubbles in rows over the hair.
  void Foam() {
    eng::Object* hair = host->rt().Find("hair_01");
    const eng::Vec3 centre = hair->GetTransform().Position();
    for (int i = 0; i < kBubbles; ++i)
      scene->SpawnBubble(centre + eng::Vec3(-0.7f + 0.15f * static_cast<float>(i % 10), -0.2f + 0.13f * static_cast<float>(i / 10), -0.03f), 0.8f);
    Frames(15);  // grown, poppable
  }
  // Puts the tool's working point over a world point.
  void Aim(DragObject* tool, eng::Vec3 world) {
    eng::Runtime& rt = host->rt();
    eng::Camera* ui = eng::UiCamera::Main(rt)->GetCamera();
    const eng::Vec3 screen = eng::Camera::Main(rt)->WorldToScreenPoint(world);
    eng::Vec3 target = ui->ScreenToWorldPoint(eng::Vec3(screen.x, screen.y, 0.0f));
    eng::Transform& t = tool->GetObject().GetTransform();
    const eng::Vec3 offset = tool->GetObject().FindChild("ColliderPos")->GetTransform().Position() - t.Position();
    target.z = t.Position().z;
    t.SetPosition(target - offset);
  }
};

void BM_SpaShampooFrame(benchmark::State& state) {
  Spa spa;
  spa.Foam();
  DragObject* tool = spa.Tool(0);
  spa.Aim(tool, spa.host->rt().Find("hair_01")->GetTransform().Position());
  for (auto _ : state) {
    spa.scene->OnHairBubbleMoving(tool, {});
    spa.host->Step(kFrame);
    if (state.range(0)) benchmark::DoNotOptimize(eng::CaptureScreen(spa.host->rt()));
  }
  state.counters["bubbles"] = static_cast<double>(spa.scene->BubblesLeft());
}
BENCHMARK(BM_SpaShampooFrame)->ArgName("render")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SpaShowerFrame(benchmark::State& state) {
  Spa spa;
  spa.scene->Tray(0)->mIsFinish = true;
  spa.scene->OnHairBubbleGoback(spa.Tool(0));
  spa.Frames(150);  // the shower's tray is in
  DragObject* tool = spa.Tool(1);
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<P005Bubble*> left = spa.host->rt().FindComponents<P005Bubble>();
    std::erase_if(left, [](P005Bubble* b) { return b->Popping(); });
    if (left.empty()) {
      spa.Foam();
      left = spa.host->rt().FindComponents<P005Bubble>();
    }
    spa.Aim(tool, left.front()->GetObject().GetTransform().Position());
    state.ResumeTiming();
    spa.scene->OnHairWaterMoving(tool, {});
    spa.host->Step(kFrame);
    if (state.range(0)) benchmark::DoNotOptimize(eng::CaptureScreen(spa.host->rt()));
  }
}
BENCHMARK(BM_SpaShowerFrame)->ArgName("render")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A stroke over the face, a point a frame; once the mask is done the step is opened again on a
// clear mask, so that every move still paints and checks its finish.
void BM_SpaFaceMaskFrame(benchmark::State& state) {
  Spa spa;
  spa.scene->ChangeState(P005Scene::E_P005State::FacialmaskPaint, 0.0f);
  spa.Frames(150);  // the mask's tray is in
  DragObject* tool = spa.Tool(static_cast<int>(P005Scene::E_P005State::FacialmaskPaint));
  TrayContainer* tray = spa.scene->Tray(static_cast<int>(P005Scene::E_P005State::FacialmaskPaint));
  const eng::Vec3 face = spa.host->rt().Find("Art/prince/mask")->GetTransform().Position();
  spa.scene->OnMaskTouchBegin(tool);
  int point = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (tray->mIsFinish) {
      tray->mIsFinish = false;
      spa.scene->FaceCanvas()->Clear();
    }
    const float angle = 0.37f * static_cast<float>(point++);
    spa.Aim(tool, face + eng::Vec3(0.25f * std::cos(angle), 0.2f * std::sin(1.7f * angle), 0.0f));
    state.ResumeTiming();
    spa.scene->OnMaskMoving(tool, {});
    spa.host->Step(kFrame);
    if (state.range(0)) benchmark::DoNotOptimize(eng::CaptureScreen(spa.host->rt()));
  }
  state.counters["painted_tiles"] = static_cast<double>(spa.scene->FaceCanvas()->CurFillCount());
}
BENCHMARK(BM_SpaFaceMaskFrame)->ArgName("render")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
