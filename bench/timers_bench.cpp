// 1,000 running timers on one fixed step.

#include <benchmark/benchmark.h>

#include "engine/core/runtime.h"
#include "framework/timers/schedule.h"
#include "framework/timers/scheduler.h"
#include "framework/timers/scheduler_action.h"

namespace {

void BM_ThousandTimersOneFixedStep(benchmark::State& state) {
  eng::Runtime rt;
  rt.GetLog().SetEcho(false);
  rt.CreateObject("Scheduler")->AddComponent<Scheduler>();
  float sink = 0;
  // Each pass starts two timers on one object, a schedule and an action, so 500 passes give the
  // 1,000.
  for (int i = 0; i < 500; ++i) {
    eng::Object* o = rt.CreateObject("t");
    Schedule::schedule(o, [&sink](float t) { sink += t; })->interval = 1e9f;  // steps, never fires
    SchedulerAction::runAction(o, [&sink](float t) { sink += t; }, 1e9f);
  }
  // Runs one step untimed, so that whatever the new components do only on their first step stays
  // out of the measured loop.
  rt.Step(0.02f);
  for (auto _ : state) rt.Step(0.02f);  // one fixed step a frame
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_ThousandTimersOneFixedStep)->Unit(benchmark::kMicrosecond);

}  // namespace
