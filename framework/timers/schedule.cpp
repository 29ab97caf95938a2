/*
 * Counts fixed steps and raises the callbacks when a period has filled up. The static functions
 * add a configured timer to an object, or stop, pause or resume all the timers on it. Stopping
 * goes through SetRun, which also takes the timer off the Scheduler's list.
 */
#include "framework/timers/schedule.h"

#include "engine/core/runtime.h"
#include "framework/timers/timer_ops.h"

namespace {
float FixedStep(const eng::Component& c) { return c.GetRuntime().GetClock().FixedStep(); }
}  // namespace

Schedule::Schedule() : interval(eng::Runtime::Current() ? eng::Runtime::Current()->GetClock().FixedStep() : 0.02f) {}

void Schedule::Describe(eng::TypeBuilder<Schedule>& b) {
  b.Field("time", &Schedule::time)
      .Field("interval", &Schedule::interval)
      .Field("exeOnce", &Schedule::exeOnce)
      .Field("delayTime", &Schedule::delayTime)
      .Field("subTime", &Schedule::subTime)
      .Field("run", &Schedule::run)
      .Field("start", &Schedule::start)
      .Field("pause", &Schedule::pause);
}

void Schedule::OnFixedStep() {
  // A pause freezes time and subTime together, so the delay and the period continue where they
  // left off.
  if (!run || pause) return;
  const float h = FixedStep(*this);
  if (time >= delayTime) {
    // Periods round up to whole steps and the excess is dropped. With h 0.02 and interval 0.05,
    // subTime runs 0, 0.02, 0.04, 0.06: the first call comes on the fourth step after the delay,
    // then on every third.
    if (interval - subTime <= 0) {
      subTime = 0;
      // The callbacks may have destroyed the timer, so no member may be read after a false result.
      if (!SurvivesCallbacks([this] { step.Invoke(time); })) return;
      if (exeOnce) {
        time = 0;
        Stop();
        return;
      }
    }
    subTime += h;
  }
  time += h;
}

Schedule* Schedule::schedule(eng::Object* target, ED_Void_F callback) { return schedule(target, std::move(callback), 0); }

Schedule* Schedule::schedule(eng::Object* target, ED_Void_F callback, float delay) {
  if (!eng::Check(target != nullptr, "Schedule.schedule: no target object")) return nullptr;
  auto* s = target->AddComponent<Schedule>();
  s->delayTime = delay;
  s->step.Add(std::move(callback));
  s->run = true;
  return s;
}

Schedule* Schedule::scheduleOnce(eng::Object* target, ED_Void_F callback, float delay) {
  Schedule* s = schedule(target, std::move(callback), delay);
  if (s) s->exeOnce = true;
  return s;
}

void Schedule::stopAllSchedule(eng::Object* target) {
  ForEachTimerOf<Schedule>(target, [](auto* t) { t->SetRun(false); });
}

void Schedule::stopScheduleByName(eng::Object* target, std::string_view scheduleName) {
  ForEachTimerNamed<Schedule>(target, scheduleName, [](auto* t) { t->SetRun(false); });
}

void Schedule::pauseAllSchedule(eng::Object* target) {
  ForEachTimerOf<Schedule>(target, [](auto* t) { t->pause = true; });
}

void Schedule::resumeAllAction(eng::Object* target) {
  // ForEachTimerOf accepts a null target, but the log line below dereferences it.
  if (!target) return;
  ForEachTimerOf<Schedule>(target, [](auto* t) { t->pause = false; });
  eng::LogWarning("you resume all shcedule " + target->Describe());
}
