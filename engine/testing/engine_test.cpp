/*
 * Builds a runtime with a capture on its log, steps it by frames, and joins or counts recorded
 * calls.
 */
#include "engine/testing/engine_test.h"

#include <algorithm>
#include <cmath>

namespace eng::testing {

std::string CallLog::Joined() const {
  std::string out;
  for (const auto& e : entries_) {
    if (!out.empty()) out += ' ';
    out += e;
  }
  return out;
}

std::size_t CallLog::CountOf(const std::string& entry) const {
  return static_cast<std::size_t>(std::count(entries_.begin(), entries_.end(), entry));
}

EngineHarness::EngineHarness() { Restart(); }

EngineHarness::~EngineHarness() {
  log_.reset();
  runtime_.reset();
}

void EngineHarness::Restart() {
  // The capture detaches from the runtime's log when destroyed, so it has to go before the
  // runtime.
  log_.reset();
  runtime_.reset();
  runtime_ = std::make_unique<Runtime>();
  log_ = std::make_unique<LogCapture>(runtime_->GetLog());
}

void EngineHarness::Frames(int n, float delta) {
  for (int i = 0; i < n; ++i) runtime_->Step(delta);
}

void EngineHarness::Advance(float seconds) {
  // The small slack absorbs rounding: a quotient of 30.00001 gives 30 frames, not 31.
  int frames = static_cast<int>(std::ceil(seconds / kFrame - 1e-4f));
  Frames(std::max(frames, 0));
}

bool EngineHarness::RunUntil(const std::function<bool()>& predicate, int max_frames) {
  for (int i = 0; i < max_frames; ++i) {
    runtime_->Step(kFrame);
    if (predicate()) return true;
  }
  return false;
}

}  // namespace eng::testing
