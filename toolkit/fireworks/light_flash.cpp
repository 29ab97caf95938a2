/*
 * Swings one material property back and forth over time. OnStart settles which material to use and
 * applies the state for 0; OnFrame then turns the fixed-step clock into a value between 0 and 1
 * and passes it to UpdateMaterial, which writes the property chosen by targetType.
 */
#include "toolkit/fireworks/light_flash.h"

#include "engine/core/runtime.h"
#include "engine/math/scalar.h"
#include "engine/render/renderer.h"
#include "framework/utils/game_utils_checks.h"

void LightFlash::Describe(eng::TypeBuilder<LightFlash>& b) {
  b.Field("targetType", &LightFlash::targetType)
      .Field("materialIndex", &LightFlash::materialIndex)
      .Field("targetName", &LightFlash::targetName)
      .Field("timeEffect", &LightFlash::timeEffect)
      .Field("speed", &LightFlash::speed)
      .Field("floatCurve", &LightFlash::floatCurve)
      .Field("vectorFrom", &LightFlash::vectorFrom)
      .Field("vectorTo", &LightFlash::vectorTo)
      .Field("textureLow", &LightFlash::textureLow)
      .Field("textureHigh", &LightFlash::textureHigh)
      .Field("threshold", &LightFlash::threshold)
      .Field("material", &LightFlash::material)
      .Method("UpdateMaterial", &LightFlash::UpdateMaterial);
}

void LightFlash::OnStart() {
  // An assigned material wins; otherwise the renderer's material at materialIndex is taken. An
  // index out of range leaves it null, which the check below reports before switching the frame
  // updates off.
  if (material.Get() == nullptr) {
    if (auto* renderer = GetObject().GetComponent<eng::Renderer>()) {
      std::vector<eng::Ref<eng::Material>> own = renderer->Materials();
      if (materialIndex >= 0 && materialIndex < static_cast<int>(own.size()))
        material = own[static_cast<std::size_t>(materialIndex)];
    }
  }
  if (!GameUtilsChecks::ASSERT(material.Get() != nullptr, "No Material")) {
    timeEffect = false;
    return;
  }
  UpdateMaterial(0);
}

void LightFlash::OnFrame() {
  if (!timeEffect) return;
  // At speed 1, time 0.25 gives 0.25, 1.25 gives 0.75 and 2 gives 0 again, so a full swing takes 2
  // / speed seconds. The phase comes from the clock and not from the start of this component, so
  // instances with equal speed swing together.
  UpdateMaterial(eng::PingPong(GetRuntime().GetClock().FixedTime() * speed, 1.0f));
}

void LightFlash::UpdateMaterial(float param) {
  eng::Material* m = material.Get();
  if (m == nullptr) return;
  switch (targetType) {
    case TargetType::Color: m->SetColor(targetName, colorGradient.Evaluate(param)); break;
    case TargetType::Float: m->SetFloat(targetName, floatCurve.Evaluate(param)); break;
    case TargetType::Vector: m->SetVector(targetName, vectorFrom + (vectorTo - vectorFrom) * param); break;
    // A param equal to threshold already picks textureHigh.
    case TargetType::Texture: m->SetTexture(targetName, param < threshold ? textureLow.Get() : textureHigh.Get()); break;
  }
}
