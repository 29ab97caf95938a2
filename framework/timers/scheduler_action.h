#pragma once
// SchedulerAction: a timer component whose normalised time runs from 0 to 1 over a
// duration on the engine's fixed step; then its end callbacks run once and it stops.
// The last step call sees a value up to one increment short of 1: callers that need the
// exact end state set it in their end callback.

#include <string_view>

#include "engine/core/multicast.h"
#include "framework/timers/ed_callbacks.h"
#include "framework/timers/fixed_step_timer.h"

class SchedulerAction : public FixedStepTimer<SchedulerAction> {
  ENG_COMPONENT(SchedulerAction, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<SchedulerAction>& b);

  float time = 0;  // normalised, from 0
  float duration = 1;  // 0 or less: one step call with 0, then the end
  float delayTime = 0;
  eng::Multicast<float> step;
  eng::Multicast<> overCall;
  float calcDelay = 0;

  static SchedulerAction* runAction(eng::Object* target, ED_Void_F callback, float duration);
  static SchedulerAction* runAction(eng::Object* target, ED_Void_F callback, float duration, float delay);
  static void stopAllAction(eng::Object* target);
  static void stopActionByName(eng::Object* target, std::string_view actionName);
  static void pauseAllAction(eng::Object* target);
  static void resumeAllAction(eng::Object* target);

 protected:
  void OnFixedStep() override;
};
