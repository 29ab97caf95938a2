#pragma once
// FingerTip: the hint finger of a makeover tray (the tray's child "finger"), a 2D skeleton on
// the same object. While enabled it cycles: hidden for intervalTime, then playing
// "animation" for durationTime. The cycle counts fixed steps, one per frame, so at 60 frames a
// second and a 0.02 s step the nominal 6 + 6 s take 10 s. Any setting of EnableTip restarts
// the hidden phase; false also hides the finger at once.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class SkeletonAnimation;
}

class FingerTip : public eng::Component {
  ENG_COMPONENT(FingerTip, eng::Component)
 public:
  static constexpr const char* kAnimation = "animation";

  static void Describe(eng::TypeBuilder<FingerTip>& b);

  float intervalTime = 6;  // hidden time at the start of each cycle
  float durationTime = 6;  // shown time that follows
  bool tipRun = false;
  eng::Ref<eng::SkeletonAnimation> mTipFinger;
  float currentTime = 0;

  bool EnableTip() const { return tipRun; }
  void SetEnableTip(bool value);

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  void Hide();
};
