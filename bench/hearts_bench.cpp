// The heart bar with 50 flying hearts: every frame of a scene in which 50 hearts are in the
// air (fading, flying with their trails, landing and being replaced) and the bar moves under
// them. Budget: under 0.3 ms a frame.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/game_setup.h"
#include "engine/core/object.h"
#include "engine/fx/fx_types.h"
#include "engine/platform/scripted_native_layer.h"
#include "engine/res/instantiate.h"
#include "engine/res/resources.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_tools.h"
#include "engine/ui/ui_types.h"
#include "tests/source_tree.h"
#include "widgets/hearts/fly_heart.h"
#include "widgets/hearts/heart_progress_bar.h"
#include "widgets/widget_types.h"

namespace {

constexpr int kHearts = 50;
constexpr float kFrame = 1.0f / 60.0f;

void BM_FiftyFlyingHeartsAndTheBar(benchmark::State& state) {
  eng::Runtime rt;
  rt.GetLog().SetEcho(false);
  rt.GetServices().Install<eng::NativeLayer>(std::make_unique<eng::ScriptedNativeLayer>());
  tiara::InstallGame(rt);
  eng::RegisterUiTypes(rt.Types());
  eng::RegisterFxTypes(rt.Types());
  RegisterWidgetTypes(rt.Types());
  eng::Resources::Of(rt).SetRoot(tiara::source_tree::kContentDir);
  eng::Object* root = &eng::CreateUiRoot(rt)->GetObject();
  eng::Object* bar_object = eng::Instantiate(rt, "UI/Prefabs/HeartProgressBar", root);
  bar_object->SetName(HeartProgressBar::kObjectName);  // as a scene names its copy
  auto* bar = bar_object->GetComponent<HeartProgressBar>();
  // A heart lives 1.4 s (84 frames): three launched every five frames keep about 50 aloft.
  // The bar is emptied now and then, so every landing moves it.
  int frame = 0;
  auto launch = [] { FlyHeart::CreateHeart(0.01f, nullptr); };
  for (; frame < 2 * kHearts; ++frame) {
    if (frame % 5 < 3) launch();
    rt.Step(kFrame);
  }
  for (auto _ : state) {
    if (frame % 5 < 3) launch();
    if (frame % 600 == 0) bar->ResetProgressBar();
    rt.Step(kFrame);
    ++frame;
  }
  int hearts = 0;
  for (eng::Object* child : root->Children()) hearts += child->GetComponent<FlyHeart>() != nullptr;
  state.counters["hearts"] = hearts;
}
BENCHMARK(BM_FiftyFlyingHeartsAndTheBar)->Unit(benchmark::kMicrosecond);

}  // namespace
