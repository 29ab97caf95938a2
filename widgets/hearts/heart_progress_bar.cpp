/*
 * Keeps a target between 0 and 1 apart from the value on screen and animates the second toward the
 * first. IncreaseValue moves the target, ChangeValueTo starts the particles and a tween, and the
 * tween reads and writes through GetCurProgressBarValue and SetShown. Both use the toolkit bar
 * when OnCreate found one and shown_ otherwise, so the logic also runs without a bar.
 */
#include "widgets/hearts/heart_progress_bar.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/fx/particle_system.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_progress_bar.h"

void HeartProgressBar::Describe(eng::TypeBuilder<HeartProgressBar>& b) {
  b.Method("ResetProgressBar", &HeartProgressBar::ResetProgressBar);
}

void HeartProgressBar::OnCreate() {
  eng::Object& self = GetObject();
  auto particle = [&self](const char* name) -> eng::ParticleSystem* {
    eng::Object* child = self.FindChild(name);
    eng::ParticleSystem* ps = child ? child->GetComponent<eng::ParticleSystem>() : nullptr;
    if (!ps) eng::LogWarning("HeartProgressBar: \"" + self.GetName() + "\" has no particle child \"" + name + "\"");
    return ps;
  };
  mEffectParticle = particle(kEffectParticle);
  mThumbParticle = particle(kThumbParticle);
  mProgressBar = self.GetComponent<eng::UiProgressBar>();
  if (!mProgressBar) eng::LogWarning("HeartProgressBar: \"" + self.GetName() + "\" has no progress bar");
  // Comes after the bar lookup, since SetShown writes through mProgressBar and would otherwise
  // leave the bar at its old value.
  SetShown(0);
  mWillProgressValue = 0;
}

float HeartProgressBar::GetCurProgressBarValue() const { return mProgressBar ? mProgressBar->Value() : shown_; }

void HeartProgressBar::SetShown(float value) {
  shown_ = value;
  if (mProgressBar) mProgressBar->SetValue(value);
}

void HeartProgressBar::IncreaseValue(float increase) {
  mWillProgressValue = std::clamp(mWillProgressValue + increase, 0.0f, 1.0f);
  // Tenths do not add up to exactly one in binary: ten 0.1 hearts must read as a full bar,
  // whatever type their sum passed through.
  if (mWillProgressValue > 1.0f - kFullTolerance) mWillProgressValue = 1.0f;
  if (mWillProgressValue < kFullTolerance) mWillProgressValue = 0.0f;
  // With nothing to animate, no tween starts and changeFinish is not raised: a full bar given 0.1
  // more clamps to 1 and returns here.
  if (GetCurProgressBarValue() == mWillProgressValue) return;
  ChangeValueTo(mWillProgressValue);
}

void HeartProgressBar::ChangeValueTo(float newValue) {
  if (mEffectParticle) mEffectParticle->Play();
  if (mThumbParticle) mThumbParticle->Play();
  // The tween callbacks test this reference before use, so a tween that outlives the component
  // does nothing.
  const eng::Ref<HeartProgressBar> self(this);
  eng::TweenManager::Of(GetRuntime())
      .Value<float>([self] { return self ? self->GetCurProgressBarValue() : 0.0f; },
                    [self](float v) {
                      if (self) self->SetShown(v);
                    },
                    newValue, kChangeTime)
      .SetEase(eng::Ease::OutExpo)
      .OnComplete([self] {
        if (!self) return;
        if (self->mThumbParticle) self->mThumbParticle->Stop();
        if (!self->changeFinish.Empty()) self->changeFinish.Invoke();
      });
}

void HeartProgressBar::ResetProgressBar() {
  SetShown(0);
  mWillProgressValue = 0;
}
