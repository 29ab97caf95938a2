#pragma once
// ButtonEffect: on every click of the toolkit button on its object, plays the press pulse
// "UI/Base/Animation/Button" and the sound "Common:button".

#include "engine/core/component.h"

class ButtonEffect : public eng::Component {
  ENG_COMPONENT(ButtonEffect, eng::Component)
 public:
  static constexpr const char* kClipPath = "UI/Base/Animation/Button";
  static constexpr const char* kClipName = "Button(Clone)";
  static constexpr const char* kSound = "Common:button";

  static void Describe(eng::TypeBuilder<ButtonEffect>& b);

  bool NeedSoundEffect = true;
  bool NeedAnimation = true;

  void OnButtonEffect();

 protected:
  void OnStart() override;
};
