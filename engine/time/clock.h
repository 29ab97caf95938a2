#pragma once
// The runtime's clocks: real time, scaled game time, the fixed-step clock, the frame
// counter and an injectable wall clock. The frame loop advances them; game code reads.

#include <chrono>
#include <cstdint>
#include <functional>

namespace eng {

class Clock {
 public:
  using WallTime = std::chrono::system_clock::time_point;

  static constexpr float kDefaultFixedStep = 0.02f;
  static constexpr float kMaxGameDelta = 1.0f / 3.0f;

  // Frame delta in game seconds; inside a fixed-step hook it reads the fixed step.
  float DeltaTime() const { return in_fixed_step_ ? fixed_step_ : delta_; }
  float UnscaledDeltaTime() const { return real_delta_; }
  float Time() const { return static_cast<float>(game_time_); }
  double TimeExact() const { return game_time_; }
  // The time of the current (or last) fixed step, also readable from per-frame hooks.
  float FixedTime() const { return static_cast<float>(fixed_time_); }
  float RealTimeSinceStartup() const { return static_cast<float>(real_time_); }
  double RealTimeExact() const { return real_time_; }
  std::uint64_t FrameCount() const { return frame_; }
  std::uint64_t FixedStepCount() const { return fixed_steps_; }
  bool InFixedStep() const { return in_fixed_step_; }

  float TimeScale() const { return time_scale_; }
  // A negative scale runs as 0. A NaN or an infinity is refused with a logged error: the
  // fixed-step loop would never catch up with it.
  void SetTimeScale(float scale);
  float FixedStep() const { return fixed_step_; }
  // Only a finite step above 0 is taken (an error is logged otherwise).
  void SetFixedStep(float h);
  // Recorded only: the loop always runs the frame delta it is given.
  int TargetFrameRate() const { return target_frame_rate_; }
  void SetTargetFrameRate(int fps) { target_frame_rate_ = fps; }

  // Tests: real time jumps ahead (a phone that slept) without a frame.
  void JumpRealTime(double seconds) { if (seconds > 0) real_time_ += seconds; }

  // Wall clock, injectable; the UTC offset of local time in minutes.
  WallTime Now() const { return wall_clock_ ? wall_clock_() : std::chrono::system_clock::now(); }
  void SetWallClock(std::function<WallTime()> clock) { wall_clock_ = std::move(clock); }
  int UtcOffsetMinutes() const { return utc_offset_minutes_; }
  void SetUtcOffsetMinutes(int minutes) { utc_offset_minutes_ = minutes; }

  // --- driven by the frame loop ---
  void BeginFrame(float real_delta);  // a negative or non-finite delta runs as 0 (logged)
  bool TakeFixedStep();  // true while the accumulator holds another step
  void EndFixedSteps() { in_fixed_step_ = false; }

 private:
  double real_time_ = 0;
  double game_time_ = 0;
  double fixed_time_ = 0;
  float real_delta_ = 0;
  float delta_ = 0;
  float accumulator_ = 0;  // single precision: the step pattern depends on float sums
  float fixed_step_ = kDefaultFixedStep;
  float time_scale_ = 1;
  std::uint64_t frame_ = 0;
  std::uint64_t fixed_steps_ = 0;
  bool in_fixed_step_ = false;
  int target_frame_rate_ = -1;
  int utc_offset_minutes_ = 0;
  std::function<WallTime()> wall_clock_;
};

}  // namespace eng
