#pragma once
// Schedule: a timer component that calls its callbacks on the engine's fixed step, every
// period (h unless its creator sets a longer `interval`) after an optional delay, or once,
// with the seconds it has been stepping. Stopping it removes the component.

#include <string_view>

#include "engine/core/multicast.h"
#include "framework/timers/ed_callbacks.h"
#include "framework/timers/fixed_step_timer.h"

class Schedule : public FixedStepTimer<Schedule> {
  ENG_COMPONENT(Schedule, eng::Component)
 public:
  Schedule();
  static void Describe(eng::TypeBuilder<Schedule>& b);

  eng::Multicast<float> step;
  float time = 0;       // seconds since the first fixed step, delay included
  float interval;       // the period; h when made
  bool exeOnce = false;
  float delayTime = 0;
  float subTime = 0;    // seconds since the last firing
  bool start = false;   // kept for data compatibility; nothing reads it

  // Every call acts on the given object only, never on its children.
  static Schedule* schedule(eng::Object* target, ED_Void_F callback);
  static Schedule* schedule(eng::Object* target, ED_Void_F callback, float delay);
  static Schedule* scheduleOnce(eng::Object* target, ED_Void_F callback, float delay);
  static void stopAllSchedule(eng::Object* target);
  static void stopScheduleByName(eng::Object* target, std::string_view scheduleName);
  static void pauseAllSchedule(eng::Object* target);
  static void resumeAllAction(eng::Object* target);

 protected:
  void OnFixedStep() override;
};
