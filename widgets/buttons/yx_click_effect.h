#pragma once
// YxClickEffect: darkens its object and everything below while pressed, and brightens it
// back over 0.2 s when released or dragged.

#include "engine/core/component.h"
#include "engine/math/color.h"

class YxClickEffect : public eng::Component {
  ENG_COMPONENT(YxClickEffect, eng::Component)
 public:
  static constexpr float kReleaseTime = 0.2f;

  static void Describe(eng::TypeBuilder<YxClickEffect>& b);

  eng::Color PressDownColor{0.75f, 0.75f, 0.75f, 1.0f};
  eng::Color PressUpColor{1.0f, 1.0f, 1.0f, 1.0f};
  bool m_isPressEffectOn = false;

  void OnPress(bool isDown);
  void OnDragStart();
  void PressEffectOn();
  void PressEffectOff();
};
