#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/fx/particle_system.h"
#include "framework/utils/common.h"
#include "framework/utils/scene_object_utils.h"

eng::ParticleSystem* Common::ShowParticles(std::string_view name, eng::Object* parent, float destroyDelay,
                                           bool isSoundEffect) {
  eng::Object* copy = YxUtilsSceneObjects::InstantiatePrefab(name, parent, true);
  if (!copy) {
    eng::LogWarning("Common.ShowParticles: no particle template at " + std::string(name));
    return nullptr;
  }
  if (destroyDelay > 0) copy->GetRuntime().Destroy(copy, destroyDelay);
  if (isSoundEffect) PlaySoundEffect(ParticlesSoundKey(name));
  return copy->GetComponentInChildren<eng::ParticleSystem>(true);
}
