// A steady frame (nothing made or destroyed) allocates nothing. This program counts every
// allocation, so it lives apart from the other tests.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/runtime.h"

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

}  // namespace
}  // namespace eng
