#include "framework/timers/scheduler_action.h"

#include "engine/core/runtime.h"
#include "framework/timers/scheduler.h"
#include "framework/timers/timer_ops.h"

void SchedulerAction::Describe(eng::TypeBuilder<SchedulerAction>& b) {
  b.Field("time", &SchedulerAction::time)
      .Field("duration", &SchedulerAction::duration)
      .Field("delayTime", &SchedulerAction::delayTime)
      .Field("run", &SchedulerAction::run)
      .Field("calcDelay", &SchedulerAction::calcDelay)
      .Field("pause", &SchedulerAction::pause);
}

void SchedulerAction::SetRun(bool value) {
  if (value)
    run = true;
  else
    Stop();
}

void SchedulerAction::Stop() {
  if (!run && IsMarkedForDestroy()) return;
  run = false;
  if (Scheduler* s = Scheduler::Instance()) s->Remove(this);
  GetRuntime().Destroy(this);
}

void SchedulerAction::OnStart() {
  if (Scheduler* s = Scheduler::Instance()) s->Add(this);
}

void SchedulerAction::OnFixedStep() {
  if (!run || pause) return;
  const float h = GetRuntime().GetClock().FixedStep();
  if (calcDelay < delayTime) {
    calcDelay += h;
    return;
  }
  if (time <= 1) {
    step.Invoke(time);
  } else {
    overCall.Invoke();
    time = 0;
    Stop();
    return;
  }
  time += h / duration;  // a duration of 0 gives infinity: one step call, then the end
}

SchedulerAction* SchedulerAction::runAction(eng::Object* target, ED_Void_F callback, float duration) {
  return runAction(target, std::move(callback), duration, 0);
}

SchedulerAction* SchedulerAction::runAction(eng::Object* target, ED_Void_F callback, float duration, float delay) {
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
