/*
 * Banks real time in owed_ and pays it out as whole frames.
 */
#include "app/window/frame_pacer.h"

#include <cmath>

namespace tiara {

int FramePacer::Advance(double real_seconds) {
  if (real_seconds > 0) owed_ += real_seconds;
  const double due = std::floor(owed_ / frame_);
  // With 0.11 s owed, 1/60 s frames and a limit of 4, 6 are due: 4 run, 2 are dropped.
  if (due > max_catch_up_) {
    dropped_ += static_cast<long long>(due) - max_catch_up_;
    owed_ = std::fmod(owed_, frame_);  // keep the phase, forget the backlog
    return max_catch_up_;
  }
  owed_ -= due * frame_;
  return static_cast<int>(due);
}

double FramePacer::UntilNextFrame() const {
  const double left = frame_ - owed_;
  return left > 0 ? left : 0;
}

}  // namespace tiara
