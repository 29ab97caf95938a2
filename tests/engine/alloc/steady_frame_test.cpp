// A steady frame (nothing made or destroyed) allocates nothing. This program counts every
// allocation, so it lives apart from the other tests.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/ui_anchor.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_tools.h"
#include "engine/ui/ui_widget.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace eng {
namespace {

class Busy : public Component {
  ENG_COMPONENT(Busy, Component)
 public:
  int frames = 0, fixed = 0, pings = 0;
  static void Describe(TypeBuilder<Busy>& b) { b.Method("Ping", &Busy::Ping); }
  void Ping() { ++pings; }
  Routine Loop() {
    for (;;) {
      co_await NextFrame();
      co_await NextFixedStep();
    }
  }

 protected:
  void OnStart() override {
    InvokeRepeating("Ping", 0.0f, 0.05f);
    StartRoutine(Loop());
  }
  void OnFrame() override { ++frames; }
  void OnFixedStep() override { ++fixed; }
};

TEST(SteadyFrame, AllocatesNothing) {
  Runtime rt;
  rt.GetLog().SetEcho(false);
  for (int i = 0; i < 200; ++i) rt.CreateObject("o")->AddComponent<Busy>();
  for (int i = 0; i < 30; ++i) rt.Step(1.0f / 60.0f);  // warm up: starts, first calls
  long before = g_allocations.load();
  for (int i = 0; i < 120; ++i) rt.Step(1.0f / 60.0f);
  EXPECT_EQ(g_allocations.load() - before, 0);
  EXPECT_GT(rt.FindComponent<Busy>()->pings, 30);
}

// The toolkit's frame: root scale, the nine screen anchors and one under a panel, widgets
// with colliders, and a finger held still on one of them.
TEST(SteadyFrame, AllocatesNothingWithTheToolkit) {
  Runtime rt;
  rt.GetLog().SetEcho(false);
  UiRoot* root = CreateUiRoot(rt);
  Object* panel = rt.CreateObject("panel", &root->GetObject());
  for (int i = 0; i < 20; ++i) {
    auto* widget = AddWidget<UiWidget>(panel, i, "widget");
    widget->SetDimensions(40, 40);
    widget->GetTransform().SetLocalPosition(Vec3(float(i * 45 - 450), 0.0f, 0.0f));
    AddWidgetCollider(&widget->GetObject());
  }
  auto* anchored = AddWidget<UiWidget>(panel, 31, "anchored");
  anchored->GetObject().AddComponent<UiAnchor>()->side = AnchorSide::TopLeft;
  rt.Service<Input>().PressTouch(0, Vec2(512.0f - 450.0f, 384.0f));
  for (int i = 0; i < 30; ++i) rt.Step(1.0f / 60.0f);
  long before = g_allocations.load();
  for (int i = 0; i < 120; ++i) rt.Step(1.0f / 60.0f);
  EXPECT_EQ(g_allocations.load() - before, 0);
}

}  // namespace
}  // namespace eng
