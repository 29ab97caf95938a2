/*
 * Runs an action through three phases on the fixed step: waiting out the delay, step calls with
 * the normalised time, then the end callbacks and the stop. runAction adds and configures the
 * component, and its caller can add end callbacks to overCall on the returned action.
 */
#include "framework/timers/scheduler_action.h"

#include <limits>

#include "engine/core/runtime.h"
#include "framework/timers/timer_ops.h"

void SchedulerAction::Describe(eng::TypeBuilder<SchedulerAction>& b) {
  b.Field("time", &SchedulerAction::time)
      .Field("duration", &SchedulerAction::duration)
      .Field("delayTime", &SchedulerAction::delayTime)
      .Field("run", &SchedulerAction::run)
      .Field("calcDelay", &SchedulerAction::calcDelay)
      .Field("pause", &SchedulerAction::pause);
}

void SchedulerAction::OnFixedStep() {
  if (!run || pause) return;
  const float h = GetRuntime().GetClock().FixedStep();
  // The delay has its own counter, so time stays 0 meanwhile. With h 0.02 and a delay of 0.05,
  // three steps are spent waiting and the fourth makes the first step call.
  if (calcDelay < delayTime) {
    calcDelay += h;
    return;
  }
  // The test is strict, so a time of exactly 1 still gets a step call. With increments of 0.25 the
  // calls see 0, 0.25, 0.5, 0.75 and 1, and the end comes on the next fixed step.
  if (time > 1) {
    // An end callback may destroy the object, and then neither time nor Stop may be touched.
    if (!SurvivesCallbacks([this] { overCall.Invoke(); })) return;
    time = 0;
    Stop();
    return;
  }
  if (!SurvivesCallbacks([this] { step.Invoke(time); })) return;
  // No positive duration ends at once, as 0 does (h / 0 is infinity): one step call, then
  // the end. A negative one would otherwise step for ever.
  time = duration > 0 ? time + h / duration : std::numeric_limits<float>::infinity();
}

SchedulerAction* SchedulerAction::runAction(eng::Object* target, ED_Void_F callback, float duration) {
  return runAction(target, std::move(callback), duration, 0);
}

SchedulerAction* SchedulerAction::runAction(eng::Object* target, ED_Void_F callback, float duration, float delay) {
  // A null target gives nullptr, so callers check the result before adding to overCall.
  if (!eng::Check(target != nullptr, "SchedulerAction.runAction: no target object")) return nullptr;
  auto* a = target->AddComponent<SchedulerAction>();
  a->duration = duration;
  a->delayTime = delay;
  a->step.Add(std::move(callback));
  a->run = true;
  return a;
}

void SchedulerAction::stopAllAction(eng::Object* target) {
  ForEachTimerOf<SchedulerAction>(target, [](auto* t) { t->SetRun(false); });
}

void SchedulerAction::stopActionByName(eng::Object* target, std::string_view actionName) {
  ForEachTimerNamed<SchedulerAction>(target, actionName, [](auto* t) { t->SetRun(false); });
}

void SchedulerAction::pauseAllAction(eng::Object* target) {
  ForEachTimerOf<SchedulerAction>(target, [](auto* t) { t->pause = true; });
}

void SchedulerAction::resumeAllAction(eng::Object* target) {
  if (!target) return;
  ForEachTimerOf<SchedulerAction>(target, [](auto* t) { t->pause = false; });
}
