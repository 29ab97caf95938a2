/*
 * Two paths write the "_Rim" and "_Inside" floats of a character's materials, and both reach them
 * through ForEachMaterial. The fixed step sets them from the curves, while RegulateRim starts a
 * timed fade through Fade. Start asks the base class to replace the materials first, since the
 * walk reads the base's replacementList.
 */
#include "toolkit/effects/shader_effect.h"

#include "engine/core/runtime.h"
#include "engine/math/scalar.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "framework/utils/game_utils_checks.h"

void ShaderEffect::Describe(eng::TypeBuilder<ShaderEffect>& b) {
  b.Field("shaderTime", &ShaderEffect::shaderTime)
      .Field("RimEffect", &ShaderEffect::RimEffect)
      .Field("timeEffect", &ShaderEffect::timeEffect)
      .Field("rimCurve", &ShaderEffect::rimCurve)
      .Field("insideCurve", &ShaderEffect::insideCurve)
      .Field("danceState", &ShaderEffect::danceState)
      .Method("RegulateRim", &ShaderEffect::RegulateRim);
}

void ShaderEffect::Start() {
  MatirialReplaceTarget::Start();
  ReplaceAllMaterial();
}

// A renderer that is gone is skipped, but a null material or one without "_Rim" ends the whole
// walk. Materials visited before it keep what f wrote, and later ones stay untouched.
template <class F>
bool ShaderEffect::ForEachMaterial(const char* warning, F&& f) {
  for (Replacement& entry : replacementList.List) {
    eng::Renderer* renderer = entry.render.Get();
    if (renderer == nullptr) continue;
    for (const eng::Ref<eng::Material>& ref : renderer->Materials()) {
      eng::Material* m = ref.Get();
      if (!GameUtilsChecks::ASSERT(m != nullptr && m->HasProperty("_Rim"), warning, true)) return false;
      f(*m);
    }
  }
  return true;
}

// A curve without keys leaves its property alone, so a fade can still own that value.
void ShaderEffect::OnFixedStep() {
  if (!timeEffect) return;
  const float t = GetRuntime().GetClock().FixedTime();
  const bool rim = rimCurve.HasKeys();
  const bool inside = insideCurve.HasKeys();
  const float rim_value = rim ? rimCurve.Evaluate(t) : 0.0f;
  const float inside_value = inside ? insideCurve.Evaluate(t) : 0.0f;
  ForEachMaterial("No rim property in", [&](eng::Material& m) {
    if (rim) m.SetFloat("_Rim", rim_value);
    if (inside) m.SetFloat("_Inside", inside_value);
  });
}

void ShaderEffect::Fade(float rimFrom, float rimTo, float insideFrom, float insideTo, const char* warning) {
  // The action may outlive this component, so it holds a Ref and tests it on each call. The
  // warning is kept as a bare pointer, so callers must pass text that lasts, such as a literal.
  eng::Ref<ShaderEffect> self(this);
  mFade = SchedulerAction::runAction(&GetObject(), [self, rimFrom, rimTo, insideFrom, insideTo, warning](float t) {
    if (!self) return;
    self->ForEachMaterial(warning, [&](eng::Material& m) {
      m.SetFloat("_Rim", eng::Lerp(rimFrom, rimTo, t));
      m.SetFloat("_Inside", eng::Lerp(insideFrom, insideTo, t));
    });
  }, shaderTime);
}

void ShaderEffect::RegulateRim(bool show) {
  if (!RimEffect || show == danceState) return;
  danceState = show;
  if (show) {
    Fade(0, kRimFull, 0, kInsideFull, "No rim property in");
    return;
  }
  // Only our own fade stops; other timed actions on the character go on.
  if (SchedulerAction* running = mFade.Get()) running->SetRun(false);
  // These full values are the starting point when there is no material to read.
  float rim = kRimFull;
  float inside = kInsideFull;
  bool first = true;
  // Only the first material is read, and its values stand for the rest. A fade in stopped at t 0.5
  // has rim 0.6 and inside 0.5, and the fade out starts there.
  ForEachMaterial("No rim property out", [&](eng::Material& m) {
    if (!first) return;
    first = false;
    rim = m.GetFloat("_Rim");
    inside = m.GetFloat("_Inside");
  });
  Fade(rim, 0, inside, 0, "No rim property out");
}
