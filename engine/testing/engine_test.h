#pragma once
// The engine test fixture: a fresh runtime per test, stepped by frames of 1/60 s, with the
// log captured. Nothing waits for the wall clock.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/testing/log_capture.h"

namespace eng::testing {

inline constexpr float kFrame = 1.0f / 60.0f;

// Records calls in order, for tests of ordering.
class CallLog {
 public:
  void Add(std::string entry) { entries_.push_back(std::move(entry)); }
  const std::vector<std::string>& Entries() const { return entries_; }
  std::vector<std::string> Take() { return std::exchange(entries_, {}); }
  void Clear() { entries_.clear(); }
  // Entries joined with " ", for compact expectations.
  std::string Joined() const;
  std::size_t CountOf(const std::string& entry) const;

 private:
  std::vector<std::string> entries_;
};

// A runtime with stepping helpers; EngineTest is the gtest fixture over it, and tables of
// cases make one harness per case.
class EngineHarness {
 public:
  EngineHarness();
  virtual ~EngineHarness();
  EngineHarness(const EngineHarness&) = delete;
  EngineHarness& operator=(const EngineHarness&) = delete;

  Runtime& rt() { return *runtime_; }
  Clock& clock() { return runtime_->GetClock(); }
  LogCapture& log() { return *log_; }

  void Frames(int n, float delta = kFrame);
  // Runs frames of 1/60 s until at least `seconds` of real time have passed.
  void Advance(float seconds);
  // Runs frames until the predicate holds (checked after each frame); false when it did
  // not within max_frames.
  bool RunUntil(const std::function<bool()>& predicate, int max_frames = 600);
  // A fresh runtime in place of the current one (the old one shuts down first).
  void Restart();

  CallLog calls;

 private:
  std::unique_ptr<Runtime> runtime_;
  std::unique_ptr<LogCapture> log_;
};

class EngineTest : public ::testing::Test, public EngineHarness {};

}  // namespace eng::testing
