// Frames of the tray makeovers in the game's own content and host: the face make-up while a
// lipstick is rubbed over the lips (a paint stroke each frame, and every half second the release
// that bakes the layer and writes it), and the dress-up while a finger turns the princess to and
// fro; logic alone, and logic with its render at 1024 x 768 on the worker pool.
// Budget: a frame under 1 ms of logic (about 0.15 ms, the half-second release with its bake and
// PNG writes included), and with its render under 12 ms for the make-up close-up (the face fills
// the screen; filling it is most of the cost) and under 8 ms for the dress-up, inside a phone's
// 16.7 ms; measured on a shared, loaded machine.

#include <benchmark/benchmark.h>

#include <cmath>

#include "app/game_host.h"
#include "app/trace.h"
#include "bench/bench_host.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/testing/temp_folder.h"
#include "engine/ui/ui_camera.h"
#include "framework/scene_flow/loading_scene.h"
#include "framework/scene_flow/p_base.h"
#include "scenes/makeover/p001_scene.h"
#include "widgets/trays/scroll_container.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct MakeoverRun {
  explicit MakeoverRun(const char* scene) {
    options = bench::GameOn(data.Path());
    host = std::make_unique<tiara::GameHost>(options, trace);
    host->Launch();
    for (int i = 0; i < 300; ++i) host->Step(kFrame);
    PBase::Instance()->GotoScene(scene);
    while (LoadingScene::IsLoading() || !PBase::Instance() || PBase::Instance()->GetPageNum() == PageNumber::Main)
      host->Step(kFrame);
    for (int i = 0; i < 120; ++i) host->Step(kFrame);  // the tray slides in
  }
  eng::Runtime& rt() { return host->rt(); }

  eng::testing::TempFolder data;
  tiara::Trace trace;
  tiara::HostOptions options;
  std::unique_ptr<tiara::GameHost> host;
};

// The UI point the main camera shows over `target`, moved by `dx` pixels.
eng::Vec3 UiPointOver(eng::Runtime& rt, eng::Object* target, float dx) {
  const eng::Vec3 screen = eng::Camera::Main(rt)->WorldToScreenPoint(target->GetTransform().Position());
  return eng::UiCamera::Main(rt)->GetCamera()->ScreenToWorldPoint(eng::Vec3(screen.x + dx, screen.y, 0.0f));
}

void PaintLips(benchmark::State& state, bool render) {
  MakeoverRun run("P001");
  auto* scene = dynamic_cast<P001Scene*>(PBase::Instance());
  ScrollItem* lipstick = scene->Makeover()->Tray()->Items("Lipstick").front();
  eng::Object* lips = scene->Role()->GetObject().FindDescendant("lipstick");
  eng::RenderSystem& system = eng::RenderSystem::Of(run.rt());
  scene->OnTypeChange("Lipstick");
  scene->OnDragOutItem(lipstick);
  for (int i = 0; i < 40; ++i) run.host->Step(kFrame);  // the zoom onto the mouth
  int n = 0;
  for (auto _ : state) {
    const float dx = 12.0f * std::sin(static_cast<float>(n) * 0.3f);
    scene->OnMovingItem(lipstick, UiPointOver(run.rt(), lips, dx));
    if (++n % 30 == 0) scene->OnMovingEnd(lipstick, UiPointOver(run.rt(), lips, dx));
    run.host->Step(kFrame);
    if (render) system.RenderScreen();
  }
}

void TurnPrincess(benchmark::State& state, bool render) {
  MakeoverRun run("P002");
  eng::Input& input = run.rt().Service<eng::Input>();
  eng::RenderSystem& system = eng::RenderSystem::Of(run.rt());
  eng::Object* princess = run.rt().Find("princess");
  const eng::Vec3 at = eng::Camera::Main(run.rt())->WorldToScreenPoint(princess->GetTransform().Position() +
                                                                       eng::Vec3(0.0f, 1.5f, 0.0f));
  input.PressTouch(0, eng::Vec2(at.x, at.y));
  run.host->Step(kFrame);
  int n = 0;
  for (auto _ : state) {
    input.MoveTouch(0, eng::Vec2(at.x + 150.0f * std::sin(static_cast<float>(n++) * 0.05f), at.y));
    run.host->Step(kFrame);
    if (render) system.RenderScreen();
  }
}

void BM_FaceMakeUpPaintFrameLogic(benchmark::State& state) { PaintLips(state, false); }
void BM_FaceMakeUpPaintFrameWithRender(benchmark::State& state) { PaintLips(state, true); }
void BM_DressUpTurnFrameLogic(benchmark::State& state) { TurnPrincess(state, false); }
void BM_DressUpTurnFrameWithRender(benchmark::State& state) { TurnPrincess(state, true); }
BENCHMARK(BM_FaceMakeUpPaintFrameLogic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FaceMakeUpPaintFrameWithRender)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DressUpTurnFrameLogic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DressUpTurnFrameWithRender)->Unit(benchmark::kMicrosecond);

}  // namespace
