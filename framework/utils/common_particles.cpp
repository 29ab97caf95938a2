#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/fx/particle_system.h"
#include "framework/behaviours/small_behaviours.h"
#include "framework/utils/common.h"
#include "framework/utils/yx_utils.h"

eng::ParticleSystem* Common::ShowParticles(std::string_view name, eng::Object* parent, float destroyDelay,
                                           bool isSoundEffect) {
  eng::Object* copy = parent ? YxUtils::InstantiatePrefab(name, parent, true) : YxUtils::InstantiatePrefab(name);
  if (!copy) {
    eng::LogError("Common.ShowParticles: no template at \"" + std::string(name) + "\"");
    return nullptr;
  }
  eng::ParticleSystem* particles = copy->GetComponent<eng::ParticleSystem>();
  if (!particles) {
    // The copy is left as it was made: it may be an effect of another kind that the caller
    // still wants to see, and nothing here owns it.
    eng::LogError("Common.ShowParticles: the template \"" + std::string(name) + "\" has no particle system");
    return nullptr;
  }
  if (destroyDelay > 0) particles->GetObject().AddComponent<YxAutoDestroy>()->Delay = destroyDelay;
  if (isSoundEffect) PlaySoundEffect(ParticlesSoundKey(name));
  return particles;
}
