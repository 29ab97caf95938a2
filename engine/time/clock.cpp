#include "engine/time/clock.h"

#include <algorithm>

namespace eng {

void Clock::BeginFrame(float real_delta) {
  real_delta = std::max(real_delta, 0.0f);
  ++frame_;
  real_delta_ = real_delta;
  real_time_ += real_delta;
  delta_ = std::min(real_delta * time_scale_, kMaxGameDelta);
  game_time_ += delta_;
  accumulator_ += delta_;
}

bool Clock::TakeFixedStep() {
  if (accumulator_ < fixed_step_) {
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
