#pragma once
// Which of the game's frames the window shows: every one at the game's own rate or above, and
// an even share of them below it (at 24 a second, two of every five). Counted in game frames
// rather than real time, so the jitter of the threads' wake-ups never drops a frame.

namespace tiara {

class PresentGate {
 public:
  explicit PresentGate(int shown_per_second, int game_frames_per_second = 60);

  // True when the frame the game has just made, `frame` counted from the start, is one to
  // show. After a catch-up of several frames, one call for the last of them.
  bool Due(long long frame);

 private:
  long long shown_;
  long long game_;
  long long last_slot_ = -1;
};

}  // namespace tiara
