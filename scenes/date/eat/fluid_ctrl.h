#pragma once
// FluidCtrl: the liquid of a drink or a cup, on the VnFluidWave of its object. A new liquid
// starts empty, rises to `height` in 1 s when `fromZero`, shows five small ripples when
// `addWave`, and loses its box collider after 1 s when `removeCollider`. Drinking squeezes
// it to nothing.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "framework/timers/ed_callbacks.h"

class VnFluidWave;

class FluidCtrl : public eng::Component {
  ENG_COMPONENT(FluidCtrl, eng::Component)
 public:
  static constexpr int kWaves = 5;
  static constexpr float kWaveSpread = 0.02f;
  static constexpr float kRise = 1.0f;
  static constexpr float kColliderLife = 1.0f;
  static void Describe(eng::TypeBuilder<FluidCtrl>& b);

  eng::Color waterColor{0.1f, 0.8f, 1.0f, 0.9f};
  bool addWave = true;
  float height = 0.05f;  // the full level
  bool fromZero = true;
  bool removeCollider = true;
  eng::Ref<VnFluidWave> water;

  // The level from where it stands to `height` in `time` seconds.
  void Pour(float time);
  // The vertical scale to 0 in `time` seconds, then `callback`.
  void Drink(float time, ED_Void callback);

 protected:
  void OnStart() override;
};
