#pragma once
// LightFlash: ping-pongs one material property (a colour from a gradient, a float from a
// curve, a vector blend or a texture choice) with the fixed-step clock.

#include <string>

#include "engine/core/component.h"
#include "engine/core/curve_field.h"
#include "engine/core/ref.h"
#include "engine/math/curve.h"
#include "engine/math/gradient.h"
#include "engine/math/types.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

class LightFlash : public eng::Component {
  ENG_COMPONENT(LightFlash, eng::Component)
 public:
  enum class TargetType { Color = 0, Float = 1, Vector = 2, Texture = 3 };
  static void Describe(eng::TypeBuilder<LightFlash>& b);

  TargetType targetType = TargetType::Color;
  int materialIndex = 0;
  std::string targetName = "_Color";
  bool timeEffect = true;
  float speed = 1;
  eng::Gradient colorGradient;  // set by the scene's code; no content form
  eng::Curve floatCurve{{{0, 0, 1, 1}, {1, 1, 1, 1}}};
  eng::Vec4 vectorFrom{0.0f};
  eng::Vec4 vectorTo{1.0f};
  eng::Ref<eng::Texture> textureLow;
  eng::Ref<eng::Texture> textureHigh;
  float threshold = 0.5f;
  eng::Ref<eng::Material> material;

  // Applies the property for param in 0..1.
  void UpdateMaterial(float param);

 protected:
  void OnStart() override;
  void OnFrame() override;
};
