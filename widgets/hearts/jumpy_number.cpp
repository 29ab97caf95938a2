/*
 * Moves mValue toward ResultValue in shrinking steps, rewriting the label and ticking after each.
 * OnFrame gathers time and makes the step, Write joins prefix, number and suffix, and Tick plays
 * the sound. SetCurValue changes only the starting point, so counting resumes from there.
 */
#include "widgets/hearts/jumpy_number.h"

#include <cmath>
#include <cstdlib>

#include "catalogue/sound_template.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/ui/ui_label.h"
#include "framework/utils/common.h"

void JumpyNumber::Describe(eng::TypeBuilder<JumpyNumber>& b) {
  b.Field("TickTime", &JumpyNumber::TickTime)
      .Field("ResultValue", &JumpyNumber::ResultValue)
      .Field("JumpyFactor", &JumpyNumber::JumpyFactor)
      .Field("PrefixStr", &JumpyNumber::PrefixStr)
      .Field("SuffixStr", &JumpyNumber::SuffixStr)
      .Field("mValue", &JumpyNumber::mValue);
}

void JumpyNumber::OnStart() {
  mValueLab = GetObject().GetComponent<eng::UiLabel>();
  if (!mValueLab) eng::LogWarning("JumpyNumber: \"" + GetObject().GetName() + "\" has no label");
}

void JumpyNumber::SetCurValue(int v) {
  mValue = v;
  Write();
}

void JumpyNumber::Write() {
  if (mValueLab) mValueLab->SetText(PrefixStr + std::to_string(mValue) + SuffixStr);
}

void JumpyNumber::OnFrame() {
  mTickDelta += GetRuntime().GetClock().DeltaTime();
  if (!(mTickDelta > TickTime)) return;
  // The surplus is dropped, so a long frame makes one step, not several.
  mTickDelta = 0;
  if (mValue == ResultValue) return;
  // Widened before subtracting, because the difference of two ints can overflow an int.
  const long long d = static_cast<long long>(ResultValue) - mValue;
  // With JumpyFactor 0.2, 0 to 100 goes 20, 36, 48; below a distance of 10 the product truncates
  // to 1 or 0 and the step is 1.
  const long long step = std::max(1LL, static_cast<long long>(std::trunc(float(std::llabs(d)) * JumpyFactor)));
  mValue += static_cast<int>(d > 0 ? step : -step);
  Write();
  Tick();
}

void JumpyNumber::Tick() {
  if (tick_missing_) return;
  if (!SoundTemplate::Tem(std::string_view(kTickSound))) {
    tick_missing_ = true;
    eng::LogWarning("not found SoundEffect key:" + std::string(kTickSound) + " (JumpyNumber \"" +
                    GetObject().GetName() + "\" counts without it)");
    return;
  }
  if (!Common::IsPlaySoundEffect(kTickSound)) Common::PlaySoundEffect(kTickSound);
}
