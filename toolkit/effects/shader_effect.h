#pragma once
// ShaderEffect: puts an effect material on every renderer of a character and drives its
// "_Rim" (silhouette glow) and "_Inside" (surface glow): from two curves over the game clock
// on every fixed step, or as a fade in and out on request.

#include "characters/materials/matirial_replace_target.h"
#include "engine/core/curve_field.h"
#include "engine/core/ref.h"
#include "engine/math/curve.h"
#include "framework/timers/scheduler_action.h"

class ShaderEffect : public MatirialReplaceTarget {
  ENG_COMPONENT(ShaderEffect, MatirialReplaceTarget)
 public:
  static void Describe(eng::TypeBuilder<ShaderEffect>& b);
  static constexpr float kRimFull = 1.2f;
  static constexpr float kInsideFull = 1.0f;

  float shaderTime = 1;
  bool RimEffect = false;
  bool timeEffect = true;
  eng::Curve rimCurve;
  eng::Curve insideCurve;
  bool danceState = false;

  // Fades the rim in (true) or out (false); only with RimEffect and only on a change. A fade
  // out stops this component's own fade and starts from the values shown now.
  void RegulateRim(bool show);

 protected:
  void Start() override;
  void OnFixedStep() override;

 private:
  // Calls f(material) for every material now on the replaced renderers; false (with the
  // warning `warning`) at the first without "_Rim".
  template <class F>
  bool ForEachMaterial(const char* warning, F&& f);
  void Fade(float rimFrom, float rimTo, float insideFrom, float insideTo, const char* warning);

  eng::Ref<SchedulerAction> mFade;
};
