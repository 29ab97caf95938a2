#pragma once
// MoreGameHelper: shows its object while the native side reports the more-games feature
// enabled and hides it while disabled, checking 1 s after start and then every 10 s for as
// long as it lives (its object being hidden does not stop the checks).

#include "engine/core/component.h"

class MoreGameHelper : public eng::Component {
  ENG_COMPONENT(MoreGameHelper, eng::Component)
 public:
  static constexpr float kFirstCheck = 1.0f;
  static constexpr float kCheckPeriod = 10.0f;

  static void Describe(eng::TypeBuilder<MoreGameHelper>& b);
  void CheckMoreGame();

 protected:
  void OnStart() override;
};
