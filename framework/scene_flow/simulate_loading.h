#pragma once
// A transition placed in a scene: it covers the screen with its fade, waits 0.3 s of game
// time, uncovers it and destroys itself, loading nothing. Without a fade it logs
// "loadingFade null" and stays inert.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/sched/routine.h"

class LoadingFade;

class SimulateLoading : public eng::Component {
  ENG_COMPONENT(SimulateLoading, eng::Component)
 public:
  static constexpr float kWaitSeconds = 0.3f;
  static void Describe(eng::TypeBuilder<SimulateLoading>& b);

  float FadeDuration = 0.0f;
  eng::Ref<LoadingFade> loadingFade;

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  eng::Routine WaitAndUncover();
  bool mInert = false;
};
