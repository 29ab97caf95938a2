#pragma once
// ParticleControlFade: fades the emission rate of every particle system under the object of
// its own particle system to 0 over `fadeoutTime`, and restores the saved rates.
//
// The rates are saved once per fade-out and restore cycle, each with its system's handle:
// a second fade-out before a restore keeps the rates from before the first, and a restore
// gives each system that still exists its own rate back (systems that came or went in
// between are left as they are). A restore stops the fades still running.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "framework/timers/ed_callbacks.h"

namespace eng {
class ParticleSystem;
}
class SchedulerAction;

class ParticleControlFade : public eng::Component {
  ENG_COMPONENT(ParticleControlFade, eng::Component)
 public:
  struct SavedRate {
    eng::Ref<eng::ParticleSystem> system;
    float rate = 0;
  };

  static void Describe(eng::TypeBuilder<ParticleControlFade>& b);

  float fadeoutTime = 2;
  bool stop = true;  // stop the particle system when the fade ends
  std::vector<SavedRate> originRate;  // the saved rates of this cycle, in hierarchy order
  bool fadeOuted = false;             // set by the first fade-out, never cleared

  // Rates to 0 over fadeoutTime; then, when `stop`, this object's system stops; then call.
  void FadeOut(ED_Void call = nullptr);
  // Only after a fade-out: activates the particle object and gives every saved system whose
  // emission is enabled its rate back. The systems are not restarted.
  void RecoveryRate();

  // The active systems under the particle object (its own included), in hierarchy order.
  std::vector<eng::ParticleSystem*> Systems() const;

 private:
  eng::ParticleSystem* OwnSystem() const;
  bool saved_ = false;  // originRate holds this cycle's rates
  std::vector<eng::Ref<SchedulerAction>> fades_;
};
