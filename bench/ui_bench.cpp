// The widget toolkit's costs: dispatching one touch over 2,000 touchable widgets, and a
// frame of anchor and grid layout over 2,000 widgets (anchors at rest and anchors that must
// all be placed again).

#include <benchmark/benchmark.h>

#include "engine/input/input.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_grid.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_anchor.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_tools.h"

namespace eng {
namespace {

constexpr int kWidgets = 2000;

// Records nothing: a receiver so every message has somewhere to go.
class Sink : public Component {
  ENG_COMPONENT(Sink, Component)
 public:
  int count = 0;
  static void Describe(TypeBuilder<Sink>& b) { b.Method("OnPress", &Sink::OnPress).Method("OnDrag", &Sink::OnDrag); }
  void OnPress(bool) { ++count; }
  void OnDrag(Vec2) { ++count; }
};

// 2,000 touchable 20 x 20 widgets on a 50 x 40 grid in one panel, each with a collider.
Object* BuildTouchables(Runtime& rt) {
  rt.GetLog().SetEcho(false);
  Object* root = &CreateUiRoot(rt)->GetObject();
  Object* page = AddChild(rt, root, "page");
  page->AddComponent<UiPanel>();
  Object* grid = AddChild(rt, page, "grid");
  grid->GetTransform().SetLocalPosition(Vec3(-500, 380, 0));
  for (int i = 0; i < kWidgets; ++i) {
    auto* w = AddWidget<UiWidget>(grid, i % 7, "item");
    w->SetDimensions(20, 20);
    AddWidgetCollider(&w->GetObject());
    w->GetObject().AddComponent<Sink>();
  }
  auto* g = grid->AddComponent<UiGrid>();
  g->cell_width = 20;
  g->cell_height = 19;
  g->max_per_line = 50;
  g->Reposition();
  return grid;
}

void BM_DispatchOneMovingTouch(benchmark::State& state) {
  Runtime rt;
  BuildTouchables(rt);
  Input& input = rt.Service<Input>();
  TouchDispatcher& dispatcher = UiSystem::Of(rt).Touches();
  input.PressTouch(0, Vec2(300, 300));
  input.Advance();
  dispatcher.ConsumeInput(input);
  float x = 300;
  for (auto _ : state) {
    x = x > 700 ? 300 : x + 3;
    input.MoveTouch(0, Vec2(x, 300));
    input.Advance();
    dispatcher.ConsumeInput(input);  // a ray cast over every collider, then a drag message
  }
}
BENCHMARK(BM_DispatchOneMovingTouch);

void BM_DispatchTap(benchmark::State& state) {
  Runtime rt;
  BuildTouchables(rt);
  Input& input = rt.Service<Input>();
  TouchDispatcher& dispatcher = UiSystem::Of(rt).Touches();
  for (auto _ : state) {
    input.Tap(Vec2(420, 500));
    for (int frame = 0; frame < 2; ++frame) {  // press, then release and click
      input.Advance();
      dispatcher.ConsumeInput(input);
    }
  }
}
BENCHMARK(BM_DispatchTap);

// 2,000 widgets, each kept at a side of the screen by an anchor of its own.
Object* BuildAnchored(Runtime& rt) {
  rt.GetLog().SetEcho(false);
  Object* root = &CreateUiRoot(rt)->GetObject();
  for (int i = 0; i < kWidgets; ++i) {
    auto* w = AddWidget<UiWidget>(root, 0, "anchored");
    auto* a = w->GetObject().AddComponent<UiAnchor>();
    a->side = static_cast<AnchorSide>(i % kAnchorSideCount);
    a->pixel_offset = Vec2(float(i % 13), float(i % 5));
  }
  return root;
}

// A frame of layout while nothing moves (most frames of a game).
void BM_LayoutAnchors(benchmark::State& state) {
  Runtime rt;
  BuildAnchored(rt);
  UiSystem& ui = UiSystem::Of(rt);
  for (auto _ : state) ui.Layout();
}
BENCHMARK(BM_LayoutAnchors);

// A frame of layout while the UI camera moves, so every anchor is placed again.
void BM_LayoutAnchorsUnderAMovingCamera(benchmark::State& state) {
  Runtime rt;
  Transform& camera = BuildAnchored(rt)->FindChild("Camera")->GetTransform();
  UiSystem& ui = UiSystem::Of(rt);
  float step = 0.01f;
  for (auto _ : state) {
    step = -step;
    camera.Translate(Vec3(step, 0, 0), Space::World);
    ui.Layout();
  }
}
BENCHMARK(BM_LayoutAnchorsUnderAMovingCamera);

// A grid of 2,000 widgets asked to reposition every frame.
void BM_LayoutGrid(benchmark::State& state) {
  Runtime rt;
  Object* grid = BuildTouchables(rt);
  auto* g = grid->GetComponent<UiGrid>();
  UiSystem& ui = UiSystem::Of(rt);
  for (auto _ : state) {
    g->reposition_now = true;
    ui.Layout();
  }
}
BENCHMARK(BM_LayoutGrid);

}  // namespace
}  // namespace eng
