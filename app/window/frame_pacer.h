#pragma once
// Turns real time into game frames of a fixed length: after a stall only a few frames are
// caught up and the rest is dropped, so a slow frame never leads to a spiral of slower ones.

namespace tiara {

class FramePacer {
 public:
  explicit FramePacer(double frame_seconds = 1.0 / 60.0, int max_catch_up = 4)
      : frame_(frame_seconds), max_catch_up_(max_catch_up) {}

  // Adds the real time since the last call; gives how many frames to step now.
  int Advance(double real_seconds);
  // Real seconds until the next frame is due (0 when one is due now).
  double UntilNextFrame() const;
  double FrameSeconds() const { return frame_; }
  long long Dropped() const { return dropped_; }  // frames given up after stalls

 private:
  double frame_;
  int max_catch_up_;
  double owed_ = 0;  // real time not yet turned into frames
  long long dropped_ = 0;
};

}  // namespace tiara
