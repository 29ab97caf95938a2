// One scripted scenario run twice in fresh runtimes gives identical call logs.

#include <gtest/gtest.h>

#include "engine/testing/engine_test.h"
#include "probe.h"

namespace eng {
namespace {

// A component on a repeating call draws from the runtime's seeded generator and either spawns a
// short-lived object, starts a waiting routine or only logs. The scenario builds a fresh runtime
// for each run and returns the log, which is compared for equal and for different seeds.
class Chaos : public Component {
  ENG_COMPONENT(Chaos, Component)
 public:
  testing::CallLog* log = nullptr;
  static void Describe(TypeBuilder<Chaos>& b) { b.Method("Tick", &Chaos::Tick); }
  void Tick() {
    Random& r = GetRuntime().GetRandom();
    int roll = r.Range(0, 4);
    log->Add("tick" + std::to_string(roll) + "@" + std::to_string(GetRuntime().GetClock().FrameCount()));
    if (roll == 0) {
      Object* o = GetRuntime().CreateObject("spawn");
      // Each draw moves the shared generator on, so the order of draws is part of the scenario:
      // the name's number first, then the delay before destruction.
      AddProbe(o, *log, "s" + std::to_string(r.Range(0, 100)));
      GetRuntime().Destroy(o, r.Range(0.0f, 0.3f));
    } else if (roll == 1) {
      StartRoutine(Burst(r.Range(0.0f, 0.2f)));
    }
  }
  Routine Burst(float wait) {
    log->Add("burst");
    WaitSeconds pause{wait};
    co_await pause;
    log->Add("burst-end@" + std::to_string(GetRuntime().GetClock().FrameCount()));
  }
};

std::vector<std::string> RunScenario(std::uint64_t seed) {
  // Declared outside the harness's block, so components torn down with the harness still have a
  // log to write to.
  testing::CallLog log;
  {
    testing::EngineHarness h;
    h.rt().GetRandom().Seed(seed);
    auto* c = h.rt().CreateObject("chaos")->AddComponent<Chaos>();
    c->log = &log;
    c->InvokeRepeating("Tick", 0.1f, 0.07f);
    h.Frames(120);
    h.clock().SetTimeScale(0.5f);
    h.Frames(120);
  }
  return log.Take();
}

TEST(Determinism, TheSameScenarioGivesTheSameCallLog) {
  auto first = RunScenario(42);
  auto second = RunScenario(42);
  EXPECT_GT(first.size(), 100u);
  EXPECT_EQ(first, second);
  EXPECT_NE(first, RunScenario(43));
}

}  // namespace
}  // namespace eng
