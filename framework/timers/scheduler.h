#pragma once
// Scheduler: the scene's list of running timers, mirrored for inspection. Every scene that
// runs timers holds one. An entry outlives a timer that went without being stopped, with
// the last values it showed.

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "framework/app/singleton.h"

class Schedule;
class SchedulerAction;

struct ScheduleInfo {
  std::string targetName;
  float time = 0;
  float interval = 0;
  eng::Ref<Schedule> schedule;
};

struct ActionInfo {
  std::string targetName;
  float time = 0;
  float duration = 0;  // as registered; never refreshed
  eng::Ref<SchedulerAction> action;
};

class Scheduler : public PrefabSingleton<Scheduler> {
  ENG_COMPONENT(Scheduler, PrefabSingleton<Scheduler>)
 public:
  std::vector<ScheduleInfo> scheduleList;
  std::vector<ActionInfo> actionList;

  void Add(Schedule* schedule);
  void Add(SchedulerAction* action);
  void Remove(Schedule* schedule);
  void Remove(SchedulerAction* action);

 protected:
  void OnFrame() override;
};

// Kept for scene data; the value is only stored, the engine's clock is not changed.
class TimeManager : public eng::Component {
  ENG_COMPONENT(TimeManager, eng::Component)
 public:
  enum class StartType { Normal = 0, Fast = 1, Slow = 2 };
  static void Describe(eng::TypeBuilder<TimeManager>& b);
  float timeScale = 1;
  float fastRate = 3;
  float slowRate = 0.5f;
  StartType startType = StartType::Fast;

 protected:
  void OnStart() override;
};
