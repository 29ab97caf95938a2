/*
 * Mirrors the registered timers in two lists and refreshes the copied values each frame.
 * FixedStepTimer calls Add when a timer starts and Remove when it stops; the lists don't drive the
 * timers, which count in their own OnFixedStep.
 */
#include "framework/timers/scheduler.h"

#include "framework/timers/schedule.h"
#include "framework/timers/scheduler_action.h"

void Scheduler::Add(Schedule* schedule) {
  // The name is copied once here; OnFrame refreshes only time and interval.
  scheduleList.push_back({schedule->GetName(), schedule->time, schedule->interval, eng::Ref<Schedule>(schedule)});
}

void Scheduler::Add(SchedulerAction* action) {
  actionList.push_back({action->GetName(), action->time, action->duration, eng::Ref<SchedulerAction>(action)});
}

void Scheduler::Remove(Schedule* schedule) {
  eng::Ref<Schedule> target(schedule);
  // Going backwards keeps the indexes still to be visited valid after an erase, and removes
  // duplicate entries too.
  for (std::size_t i = scheduleList.size(); i-- > 0;)
    if (scheduleList[i].schedule == target) scheduleList.erase(scheduleList.begin() + static_cast<long>(i));
}

void Scheduler::Remove(SchedulerAction* action) {
  eng::Ref<SchedulerAction> target(action);
  for (std::size_t i = actionList.size(); i-- > 0;)
    if (actionList[i].action == target) actionList.erase(actionList.begin() + static_cast<long>(i));
}

void Scheduler::OnFrame() {
  for (auto& info : scheduleList)
    if (Schedule* s = info.schedule.Get()) {
      info.time = s->time;
      info.interval = s->interval;
    }
  for (auto& info : actionList)
    if (SchedulerAction* a = info.action.Get()) info.time = a->time;
}

void TimeManager::Describe(eng::TypeBuilder<TimeManager>& b) {
  b.Field("timeScale", &TimeManager::timeScale)
      .Field("fastRate", &TimeManager::fastRate)
      .Field("slowRate", &TimeManager::slowRate)
      .Field("startType", &TimeManager::startType);
}

void TimeManager::OnStart() {
  // Fast is the default start type, so an unchanged component ends with timeScale 3; Normal keeps
  // the stored timeScale.
  if (startType == StartType::Fast) timeScale = fastRate;
  if (startType == StartType::Slow) timeScale = slowRate;
}
