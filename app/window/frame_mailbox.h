#pragma once
// The newest frame, handed from the game's thread to the window's: the game never waits for
// the display, and a frame the window had no time to show is replaced by the next.

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "engine/render/image.h"

namespace tiara {

class FrameMailbox {
 public:
  // The game's side: leaves the frame for the window (a frame not yet taken is dropped).
  void Post(eng::Image frame);
  // The window's side: the newest frame into `into`, waiting at most `wait` for one to come;
  // false when none came.
  bool Take(eng::Image& into, std::chrono::milliseconds wait);
  long long Dropped() const;  // frames replaced before the window took them

 private:
  mutable std::mutex mutex_;
  std::condition_variable posted_;
  eng::Image frame_;
  bool fresh_ = false;
  long long dropped_ = 0;
};

}  // namespace tiara
