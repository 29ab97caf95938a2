// A frame of the nail-art scene "P003" in which a polish is dragged across all five nails: the
// brush stamps on every nail's canvas along the way, then the release bakes the five nails
// (the paint composite read back into each nail's texture), in the game's own content and host.
// Budget: under 4 ms for the frame with its stamps and five bakes (a release happens once a
// stroke, so even this worst frame stays well inside a phone's 16.7 ms); measured on a shared,
// loaded machine.

#include <benchmark/benchmark.h>

#include "app/game_host.h"
#include "app/trace.h"
#include "bench/bench_host.h"
#include "engine/render/camera.h"
#include "engine/testing/temp_folder.h"
#include "engine/ui/ui_camera.h"
#include "framework/scene_flow/loading_scene.h"
#include "framework/scene_flow/p_base.h"
#include "scenes/makeover/p003_scene.h"
#include "widgets/trays/scroll_item.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct NailRun {
  NailRun() {
    options = bench::GameOn(data.Path());
    host = std::make_unique<tiara::GameHost>(options, trace);
    host->Launch();
    for (int i = 0; i < 600; ++i) host->Step(kFrame);
    PBase::Instance()->GotoScene("P003");
    while (LoadingScene::IsLoading() || !dynamic_cast<P003Scene*>(PBase::Instance())) host->Step(kFrame);
    for (int i = 0; i < 150; ++i) host->Step(kFrame);  // the tray slides in
    scene = dynamic_cast<P003Scene*>(PBase::Instance());
    polish = scene->Makeover()->Tray()->Items("Polish")[1];
    polish->SetCurState(ScrollItem::State::New);
    scene->OnDragOutItem(polish);
    eng::Camera* main = eng::Camera::Main(host->rt());
    eng::Camera* ui = eng::UiCamera::Main(host->rt())->GetCamera();
    for (int i = 0; i < 5; ++i) {
      const eng::Vec3 s = main->WorldToScreenPoint(scene->Element(i)->ShapeObject->GetTransform().Position());
      nails[i] = ui->ScreenToWorldPoint(eng::Vec3(s.x, s.y, 0.0f));
    }
  }
  void Frame() {
    for (const eng::Vec3& p : nails) scene->OnMovingItem(polish, p);
    scene->OnMovingEnd(polish, eng::Vec3(0.0f));
    host->Step(kFrame);
  }

  eng::testing::TempFolder data;
  tiara::Trace trace;
  tiara::HostOptions options;
  std::unique_ptr<tiara::GameHost> host;
  P003Scene* scene = nullptr;
  ScrollItem* polish = nullptr;
  eng::Vec3 nails[5];
};

void BM_NailArtStrokeAndBakes(benchmark::State& state) {
  NailRun run;
  for (auto _ : state) run.Frame();
}
BENCHMARK(BM_NailArtStrokeAndBakes)->Unit(benchmark::kMicrosecond);

}  // namespace
