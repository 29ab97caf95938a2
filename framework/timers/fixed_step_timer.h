#pragma once
// What the fixed-step timers (Schedule, SchedulerAction) share: the run and pause switches,
// registration with the scene's Scheduler when the engine starts the component, and
// stopping: off the Scheduler's list, the component removed after the current frame.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "framework/timers/scheduler.h"

template <class Timer>
class FixedStepTimer : public eng::Component {
 public:
  bool run = false;
  bool pause = false;

  bool Run() const { return run; }
  // true sets the flag only; false stops the timer (and removes its component).
  void SetRun(bool value) {
    if (value)
      run = true;
    else
      Stop();
  }

 protected:
  void OnStart() override {
    if (Scheduler* s = Scheduler::Instance()) s->Add(Self());
  }
  void Stop() {
    if (!run && IsMarkedForDestroy()) return;  // already stopped
    run = false;
    if (Scheduler* s = Scheduler::Instance()) s->Remove(Self());
    GetRuntime().Destroy(this);
  }
  // Runs callbacks that may destroy this timer's object at once; false when that happened,
  // and the caller must not touch the timer again.
  template <class F>
  bool SurvivesCallbacks(F&& callbacks) {
    const eng::Ref<eng::Component> self(this);
    callbacks();
    return static_cast<bool>(self);
  }

 private:
  Timer* Self() { return static_cast<Timer*>(this); }
};
