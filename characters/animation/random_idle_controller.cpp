#include "characters/animation/random_idle_controller.h"

#include "engine/core/runtime.h"
#include "framework/utils/common.h"

void RandomIdleController::Describe(eng::TypeBuilder<RandomIdleController>& b) {
  b.Field("intervalTime", &RandomIdleController::intervalTime).Field("soundKey", &RandomIdleController::soundKey);
}

void RandomIdleController::setIsEnable(bool value) {
  currentTime = 0;
  isRun = value;
}

void RandomIdleController::OnFrame() {
  if (!isRun) return;
  if (currentTime >= intervalTime) {
    isRun = false;
    currentTime = 0;
    Common::PlaySoundEffect(soundKey);
    OnTrigger.Invoke();
  }
  // Also on the triggering frame, so a trigger leaves one step counted until the next set.
  currentTime += GetRuntime().GetClock().FixedStep();
}
