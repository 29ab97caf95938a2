#pragma once
// JumpyNumber: a label that counts toward ResultValue, one step each time more than
// TickTime seconds have gathered, covering JumpyFactor of the distance left (at least 1),
// with the "Common:clock" tick. A tick key missing from the sound table is reported once.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class UiLabel;
}

class JumpyNumber : public eng::Component {
  ENG_COMPONENT(JumpyNumber, eng::Component)
 public:
  static constexpr const char* kTickSound = "Common:clock";

  static void Describe(eng::TypeBuilder<JumpyNumber>& b);

  int mValue = 0;
  float mTickDelta = 0;
  eng::Ref<eng::UiLabel> mValueLab;
  float TickTime = 0.1f;
  int ResultValue = 0;
  float JumpyFactor = 0.2f;
  std::string PrefixStr;
  std::string SuffixStr;

  void SetCurValue(int v);

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  void Write();
  void Tick();
  bool tick_missing_ = false;  // reported; no more tries
};
