// Item trays. Budgets: building a tray page of 100 items under 5 ms; one frame with a finger
// scrolling the open page of a catalogue tray of 600 items (20 tabs of 30) under 0.2 ms.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/game_setup.h"
#include "app/register_types.h"
#include "catalogue/scroll_item_template.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/platform/preferences.h"
#include "engine/platform/scripted_native_layer.h"
#include "engine/res/resources.h"
#include "engine/testing/temp_folder.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_tools.h"
#include "tests/source_tree.h"
#include "widgets/trays/scroll_check_box.h"
#include "widgets/trays/scroll_container.h"
#include "widgets/trays/scroll_layer.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Holds what both benchmarks share: a runtime with the game installed, a UI root and a table of
// generated records. All records are added before Layer or Tray hands out the table's address. The
// objects those two return belong to the runtime's tree, so a caller removes them through rt().
class Stage {
 public:
  explicit Stage(int items, int types = 1) {
    rt_.GetLog().SetEcho(false);
    rt_.GetServices().Install<eng::NativeLayer>(std::make_unique<eng::ScriptedNativeLayer>());
    rt_.GetServices().Install(std::make_unique<eng::Preferences>(data_.Path()));
    tiara::InstallGame(rt_);
    tiara::RegisterAllTypes(rt_.Types());
    eng::Resources::Of(rt_).SetRoot(tiara::source_tree::kContentDir);
    root_ = &eng::CreateUiRoot(rt_)->GetObject();
    for (int n = 1; n <= items; ++n) {
      ScrollItemTemplate r;
      r.key = "Item_" + std::to_string(n);
      // Records spread evenly when items is a multiple of types: with 600 and 20, Bench0 to
      // Bench19 get 30 each, and item 20 falls to Bench0. types must not be zero; with the default
      // of 1 every record is Bench0.
      r.Type = "Bench" + std::to_string(n % types);
      r.CanDrag = true;
      // The zero is added while n % 20 is below 9 because the number written is one higher: item 8
      // gives 09, item 9 gives 10 and item 20 starts again at 01.
      r.Icon = "Icon_brow_" + std::string(n % 20 < 9 ? "0" : "") + std::to_string(n % 20 + 1);
      table_.Add(r);
    }
  }
  // A layer listing every record, built when it wakes.
  ScrollLayer* Layer() {
    eng::Object* go = eng::AddChild(rt_, root_, "Layer");
    // Kept inactive until the list and the fields are in place, because the layer builds its items
    // from them on waking.
    go->SetActive(false);
    eng::Object* list = eng::AddChild(rt_, go, "ItemsList");
    list->AddComponent<eng::UiPanel>();
    list->AddComponent<eng::UiScrollView>()->movement = eng::ScrollMovement::Vertical;
    auto* layer = go->AddComponent<ScrollLayer>();
    layer->ScrollItemPrefabPath = "UI/Prefabs/Tray/ScrollItem";
    // Covers the whole table only on a stage made with one type.
    layer->ScrollItemType = "Bench0";
    layer->ItemSpace = 48;
    layer->ItemDragValue = eng::Vec2(-30, 0);
    layer->Records = &table_;
    go->SetActive(true);
    return layer;
  }
  // A catalogue tray with one tab and page per type, opened on the first.
  ScrollContainer* Tray(int types) {
    eng::Object* go = eng::AddChild(rt_, root_, "Tray");
    go->SetActive(false);
    eng::Object* tabs = eng::AddChild(rt_, go, "Types");
    tabs->AddComponent<eng::UiPanel>();
    tabs->AddComponent<eng::UiScrollView>()->movement = eng::ScrollMovement::Vertical;
    eng::Object* pages = eng::AddChild(rt_, go, "Pages");
    pages->AddComponent<eng::UiPanel>();
    for (int t = 0; t < types; ++t) {
      auto* tab = eng::AddChild(rt_, tabs, "Tab")->AddComponent<ScrollCheckBox>();
      // Has to spell the type as the constructor does, so pass the count the stage was made with;
      // with fewer tabs, the records of the remaining types would have none.
      tab->ScrollItemKey = "Bench" + std::to_string(t);
      eng::Object* page = eng::AddChild(rt_, pages, "Page");
      page->AddComponent<eng::UiPanel>();
      page->AddComponent<eng::UiScrollView>()->movement = eng::ScrollMovement::Vertical;
      tab->TargetPage = eng::Ref<eng::Object>(page);
    }
    auto* tray = go->AddComponent<ScrollContainer>();
    tray->ScrollItemPrefabPath = "UI/Prefabs/Tray/ScrollItem";
    tray->ItemSpace = 48;
    tray->ItemDragValue = eng::Vec2(-30, 0);
    tray->Records = &table_;
    go->SetActive(true);
    tray->MoveComplete();
    return tray;
  }
  eng::Runtime& rt() { return rt_; }

 private:
  eng::Runtime rt_;
  eng::testing::TempFolder data_;
  eng::Object* root_ = nullptr;
  CatalogueTable<ScrollItemTemplate> table_{"BenchRecords"};
};

void BM_BuildTrayPageOfHundredItems(benchmark::State& state) {
  Stage stage(100);
  for (auto _ : state) {
    ScrollLayer* layer = stage.Layer();
    stage.rt().Step(kFrame);  // the items start and draw their marks
    // Removing the layer is left out of the timing, and it keeps the next pass from starting with
    // this one still under the root.
    state.PauseTiming();
    stage.rt().DestroyImmediate(&layer->GetObject());
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildTrayPageOfHundredItems)->Unit(benchmark::kMillisecond);

void BM_FingerScrollingOverATrayOfSixHundredItems(benchmark::State& state) {
  constexpr int kTabs = 20;
  Stage stage(600, kTabs);
  stage.Tray(kTabs);
  for (int i = 0; i < 3; ++i) stage.rt().Step(kFrame);
  eng::Input& input = stage.rt().Service<eng::Input>();
  input.PressTouch(0, eng::Vec2(512, 384));
  stage.rt().Step(kFrame);
  float y = 384;
  for (auto _ : state) {
    // From 384 the finger moves 2 a frame down to 98, then returns to 384 in a single frame
    // without being released, a cycle of 144 frames.
    y = y < 100 ? 384 : y - 2;  // downwards: the list scrolls, nothing is lifted
    input.MoveTouch(0, eng::Vec2(512, y));
    stage.rt().Step(kFrame);
  }
}
BENCHMARK(BM_FingerScrollingOverATrayOfSixHundredItems)->Unit(benchmark::kMicrosecond);

}  // namespace
