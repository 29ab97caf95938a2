#pragma once
// DirectorAuto: the director of replay mode: loads a slot's record and look, dances it, and
// replays each recorded effect switch once, at the dance-clock step within half a fixed step
// of its time; the dance can be paused.

#include "scenes/date/dance/director_base.h"

class DirectorAuto : public DirectorBase {
  ENG_COMPONENT(DirectorAuto, DirectorBase)
 public:
  void startDance(const std::vector<int>& order, int slot) override;
  void autoDance() override;
  void dance(int index, bool reset = true) override;
  void pauseDance(bool pause);
  // The replay step at clock time t.
  void ReplayStep(float t);
};
