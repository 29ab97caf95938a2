/*
 * Turns each frame's real delta into scaled, capped game time and pays it out in fixed steps.
 * BeginFrame fills the accumulator, then TakeFixedStep is called until it returns false; a
 * remainder below one step carries over to the next frame. The setters keep the old value when
 * they refuse a new one.
 */
#include "engine/time/clock.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/math/float_text.h"

namespace eng {

// The messages are built only on failure: BeginFrame runs every frame and allocates nothing.
void Clock::SetTimeScale(float scale) {
  if (!std::isfinite(scale)) {
    LogError("The time scale must be a finite number, not " + FloatToText(scale) + "; it stays " +
             FloatToText(time_scale_));
    return;
  }
  time_scale_ = scale < 0 ? 0 : scale;
}

void Clock::SetFixedStep(float h) {
  if (!std::isfinite(h) || !(h > 0)) {
    LogError("The fixed step must be a finite number of seconds above 0, not " + FloatToText(h) + "; it stays " +
             FloatToText(fixed_step_));
    return;
  }
  fixed_step_ = h;
}

void Clock::BeginFrame(float real_delta) {
  if (!std::isfinite(real_delta)) {
    LogError("A frame's delta must be a finite number of seconds, not " + FloatToText(real_delta) +
             "; the frame runs as 0 s");
    real_delta = 0.0f;
  }
  real_delta = std::max(real_delta, 0.0f);
  ++frame_;
  real_delta_ = real_delta;
  real_time_ += real_delta;
  // The cap comes after scaling: a 1 s hitch at scale 1 adds 1/3 s of game time, while real time
  // gets the full second.
  delta_ = std::min(real_delta * time_scale_, kMaxGameDelta);
  game_time_ += delta_;
  accumulator_ += delta_;
}

bool Clock::TakeFixedStep() {
  if (accumulator_ < fixed_step_) {
    // From here DeltaTime() reads the frame's delta again.
    in_fixed_step_ = false;
    return false;
  }
  accumulator_ -= fixed_step_;
  ++fixed_steps_;
  fixed_time_ += fixed_step_;
  in_fixed_step_ = true;
  return true;
}

}  // namespace eng
