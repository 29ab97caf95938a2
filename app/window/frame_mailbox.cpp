/*
 * Hands pictures between two threads through a single slot guarded by a mutex; fresh_ says whether
 * the slot holds an untaken frame.
 */
#include "app/window/frame_mailbox.h"

#include <utility>

namespace tiara {

void FrameMailbox::Post(eng::Image frame) {
  {
    std::lock_guard lock(mutex_);
    // Adds 1 when the previous frame was never taken, otherwise 0.
    dropped_ += fresh_;
    frame_ = std::move(frame);
    fresh_ = true;
  }
  posted_.notify_one();
}

bool FrameMailbox::Take(eng::Image& into, std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  if (!posted_.wait_for(lock, wait, [this] { return fresh_; })) return false;
  std::swap(into, frame_);  // the window's old picture goes back as spare storage
  fresh_ = false;
  return true;
}

long long FrameMailbox::Dropped() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

}  // namespace tiara
