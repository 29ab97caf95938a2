/*
 * Pushes append to one vector under a lock. A drain swaps that batch out under the same lock and
 * replays it in order with the lock released, so a slow replay does not hold up a push.
 */
#include "app/window/input_queue.h"

#include "engine/input/input.h"

namespace tiara {

void InputQueue::Push(const Action& action) {
  std::lock_guard lock(mutex_);
  actions_.push_back(action);
}

void InputQueue::Drain(eng::Input& input) {
  {
    std::lock_guard lock(mutex_);
    draining_.swap(actions_);
  }
  for (const Action& a : draining_) {
    switch (a.kind) {
      case Kind::Press: input.PressTouch(a.id, a.at); break;
      case Kind::Move: input.MoveTouch(a.id, a.at); break;
      case Kind::Release: input.ReleaseTouch(a.id); break;
      case Kind::Cancel: input.CancelTouch(a.id); break;
      case Kind::KeyDown: input.PressKey(a.id); break;
      case Kind::KeyUp: input.ReleaseKey(a.id); break;
    }
  }
  // Leaves an empty vector for the next swap; otherwise these actions would go back into the queue
  // and be replayed.
  draining_.clear();
}

}  // namespace tiara
