#include "app/window/present_gate.h"

#include <algorithm>

namespace tiara {

PresentGate::PresentGate(int shown_per_second, int game_frames_per_second)
    : shown_(std::max(1, shown_per_second)), game_(std::max(1, game_frames_per_second)) {
  shown_ = std::min(shown_, game_);
}

bool PresentGate::Due(long long frame) {
  // The second is cut into `shown_` slots; a frame is shown when it opens a slot of its own.
  const long long slot = frame * shown_ / game_;
  if (slot == last_slot_) return false;
  last_slot_ = slot;
  return true;
}

}  // namespace tiara
