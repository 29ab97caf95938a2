/*
 * A press is queued at once, while moves overwrite a single pending position that Flush queues
 * only if it differs from the last one sent. Release flushes before lifting the fingers, and
 * Cancel drops the pending move instead. Both do nothing when no press is held.
 */
#include "app/window/mouse_fingers.h"

#include "app/window/input_queue.h"

namespace tiara {

void MouseFingers::Press(eng::Vec2 at, bool two_fingers) {
  if (held_) Release(at);  // a press without the release (focus lost between them)
  held_ = true;
  two_ = two_fingers;
  sent_ = at;
  pending_.reset();
  input_.PressTouch(kFirst, at);
  if (two_) input_.PressTouch(kSecond, Mirror(at));
}

void MouseFingers::Move(eng::Vec2 to) {
  if (held_) pending_ = to;
}

void MouseFingers::Flush() {
  if (!held_ || !pending_) return;
  if (*pending_ != sent_) {
    sent_ = *pending_;
    input_.MoveTouch(kFirst, sent_);
    if (two_) input_.MoveTouch(kSecond, Mirror(sent_));
  }
  pending_.reset();
}

void MouseFingers::Release(eng::Vec2 at) {
  if (!held_) return;
  // The queued release carries no position, so the final point has to go ahead of it as a move.
  // Flush needs held_ still set to send it.
  pending_ = at;
  Flush();
  input_.ReleaseTouch(kFirst);
  if (two_) input_.ReleaseTouch(kSecond);
  held_ = false;
  two_ = false;
}

void MouseFingers::Cancel() {
  if (!held_) return;
  pending_.reset();
  input_.CancelTouch(kFirst);
  if (two_) input_.CancelTouch(kSecond);
  held_ = false;
  two_ = false;
}

}  // namespace tiara
