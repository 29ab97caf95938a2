/*
 * Cycles the hint finger by adding the fixed step to currentTime on each frame while tipRun is
 * set. OnStart finds the skeleton and hides it; Hide clears the animation and the alpha together,
 * and does nothing without a skeleton.
 */
#include "scenes/home/finger_tip.h"

#include "engine/core/check.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/fx/skeleton_animation.h"
#include "engine/time/clock.h"

void FingerTip::Describe(eng::TypeBuilder<FingerTip>& b) {
  b.Field("intervalTime", &FingerTip::intervalTime).Field("durationTime", &FingerTip::durationTime);
}

void FingerTip::OnStart() {
  mTipFinger = GetObject().GetComponent<eng::SkeletonAnimation>();
  eng::Check(mTipFinger.Get() != nullptr, "FingerTip: " + GetObject().GetName() + " has no skeleton animation",
             eng::LogLevel::Warning);
  Hide();
}

void FingerTip::Hide() {
  if (eng::SkeletonAnimation* finger = mTipFinger.Get()) {
    finger->SetAnimationName("");
    finger->SetAlpha(0.0f);
  }
}

void FingerTip::SetEnableTip(bool value) {
  currentTime = 0;
  tipRun = value;
  if (!value) Hide();
}

void FingerTip::OnFrame() {
  if (!tipRun) return;
  eng::SkeletonAnimation* finger = mTipFinger.Get();
  // The longer limit is tested first because it also satisfies the shorter one: with 6 + 6, a time
  // of 12 must end the cycle instead of showing the finger again.
  if (currentTime >= intervalTime + durationTime) {
    currentTime = 0;
    Hide();
  } else if (currentTime >= intervalTime && finger) {
    finger->SetAnimationName(kAnimation);
    finger->SetAlpha(1.0f);
  }
  currentTime += GetRuntime().GetClock().FixedStep();
}
