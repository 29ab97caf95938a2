/*
 * Fades with a SchedulerAction run on this object: its step callback writes a rate to each saved
 * system, and its end callback stops the object's own system if asked and then calls the caller
 * back. FadeOut and RecoveryRate share the saved rates and the list of started actions.
 */
#include "toolkit/particles/particle_control_fade.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/fx/particle_system.h"
#include "framework/timers/scheduler_action.h"

void ParticleControlFade::Describe(eng::TypeBuilder<ParticleControlFade>& b) {
  b.Field("fadeoutTime", &ParticleControlFade::fadeoutTime).Field("stop", &ParticleControlFade::stop);
}

eng::ParticleSystem* ParticleControlFade::OwnSystem() const {
  return GetObject().GetComponent<eng::ParticleSystem>();
}

std::vector<eng::ParticleSystem*> ParticleControlFade::Systems() const {
  eng::ParticleSystem* own = OwnSystem();
  // Without a system on this very object the list is empty, even if children have some; FadeOut
  // then has no rates to change but still starts its timer.
  if (!own) return {};
  return own->GetObject().GetComponentsInChildren<eng::ParticleSystem>();
}

void ParticleControlFade::FadeOut(ED_Void call) {
  fadeOuted = true;
  if (!OwnSystem()) eng::LogWarning("ParticleControlFade: \"" + GetObject().GetName() + "\" has no particle system");
  if (!saved_) {
    originRate.clear();
    for (eng::ParticleSystem* ps : Systems()) originRate.push_back({eng::Ref<eng::ParticleSystem>(ps), ps->EmissionRate()});
    saved_ = true;
  }
  const eng::Ref<ParticleControlFade> self(this);
  SchedulerAction* action = SchedulerAction::runAction(
      &GetObject(),
      [self](float t) {
        if (!self) return;
        // Worked out from the saved rate, not the current one: a rate of 20 becomes 15 at t = 0.25
        // and 0 at t = 1.
        for (const SavedRate& saved : self->originRate)
          if (saved.system) saved.system->SetEmissionRate(saved.rate + (0.0f - saved.rate) * t);
      },
      fadeoutTime);
  action->overCall.Add([self, call] {
    if (self && self->stop)
      if (eng::ParticleSystem* own = self->OwnSystem()) own->Stop();
    if (call) call();
  });
  fades_.push_back(eng::Ref<SchedulerAction>(action));
}

void ParticleControlFade::RecoveryRate() {
  if (!fadeOuted) return;
  // The fades are stopped before the rates go back, or a running one would overwrite them at its
  // next step.
  for (eng::Ref<SchedulerAction>& fade : fades_)
    if (fade) fade->SetRun(false);
  fades_.clear();
  eng::ParticleSystem* own = OwnSystem();
  if (own && !own->GetObject().ActiveSelf()) own->GetObject().SetActive(true);
  for (const SavedRate& saved : originRate)
    if (saved.system && saved.system->EmissionEnabled()) saved.system->SetEmissionRate(saved.rate);
  saved_ = false;
}
