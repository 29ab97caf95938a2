#pragma once
// HeartProgressBar: the heart bar of a play scene, on the object "HeartProgressBar" beside a
// toolkit progress bar. Hearts raise its target (kept within 0 to 1); each change animates
// the shown value in 0.3 s with the "EffectParticle" burst and the "ThumbParticle" trail,
// and raises changeFinish when it ends. Changes that overlap all run to their end.

#include "engine/core/component.h"
#include "engine/core/multicast.h"
#include "engine/core/ref.h"

namespace eng {
class ParticleSystem;
class UiProgressBar;
}  // namespace eng

class HeartProgressBar : public eng::Component {
  ENG_COMPONENT(HeartProgressBar, eng::Component)
 public:
  static constexpr const char* kObjectName = "HeartProgressBar";
  static constexpr const char* kEffectParticle = "EffectParticle";
  static constexpr const char* kThumbParticle = "ThumbParticle";
  static constexpr float kChangeTime = 0.3f;
  // A target this close to an end is that end; far below a heart's tenth.
  static constexpr float kFullTolerance = 1e-4f;
  // The bar's value reads as full.
  static bool IsFull(float value) { return value >= 1.0f - kFullTolerance; }

  static void Describe(eng::TypeBuilder<HeartProgressBar>& b);

  eng::Ref<eng::ParticleSystem> mEffectParticle;
  eng::Ref<eng::ParticleSystem> mThumbParticle;
  eng::Ref<eng::UiProgressBar> mProgressBar;
  float mWillProgressValue = 0;
  eng::Multicast<> changeFinish;

  void IncreaseValue(float increase);
  void ChangeValueTo(float newValue);
  float GetCurProgressBarValue() const;
  // Shown value and target to 0 at once; a running change goes on.
  void ResetProgressBar();

 protected:
  void OnCreate() override;

 private:
  void SetShown(float value);
  float shown_ = 0;  // without a toolkit bar the value lives here
};
