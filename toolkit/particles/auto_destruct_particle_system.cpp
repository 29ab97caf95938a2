/*
 * Spawns copies of particle templates and removes each one when its effect has ended. Both
 * Generate forms place a copy and pass it to Finish, which checks for a particle system and adds
 * this component. Enabling the component starts a routine that polls the system, raises
 * DestroyCall and destroys the object.
 */
#include "toolkit/particles/auto_destruct_particle_system.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/fx/particle_system.h"
#include "framework/utils/scene_object_utils.h"

namespace {

eng::ParticleSystem* Finish(eng::Object* copy, std::string_view particlepath) {
  if (!copy) {
    eng::LogError("AutoDestructParticleSystem.Generate: no template at \"" + std::string(particlepath) + "\"");
    return nullptr;
  }
  eng::ParticleSystem* ps = copy->GetComponent<eng::ParticleSystem>();
  if (!ps) {
    eng::LogError("AutoDestructParticleSystem.Generate: the template \"" + std::string(particlepath) +
                  "\" has no particle system");
    copy->GetRuntime().Destroy(copy);
    return nullptr;
  }
  // A template that already carries the component keeps its own, so the copy does not get a second
  // one.
  copy->GetOrAddComponent<AutoDestructParticleSystem>();
  return ps;
}

}  // namespace

void AutoDestructParticleSystem::Describe(eng::TypeBuilder<AutoDestructParticleSystem>& b) {
  b.Method("CheckIfAlive", &AutoDestructParticleSystem::CheckIfAlive);
}

void AutoDestructParticleSystem::OnEnable() { StartRoutine(CheckIfAlive()); }

eng::Routine AutoDestructParticleSystem::CheckIfAlive() {
  eng::WaitSeconds wait{kCheckInterval};
  while (true) {
    co_await wait;
    eng::ParticleSystem* ps = GetObject().GetComponent<eng::ParticleSystem>();
    // All these must hold for the wait to go on. A system that reports itself stopped or not
    // playing ends the object even if IsAlive is still true, and so does a missing system.
    if (ps && ps->IsAlive(true) && !ps->IsStopped() && ps->IsPlaying()) continue;
    DestroyCall.Invoke();
    GetRuntime().Destroy(&GetObject());
    co_return;
  }
}

eng::ParticleSystem* AutoDestructParticleSystem::Generate(std::string_view particlepath, eng::Vec3 positionInWorld) {
  eng::Object* copy = YxUtilsSceneObjects::InstantiatePrefab(particlepath);
  if (copy) {
    eng::Transform& t = copy->GetTransform();
    t.SetLocalScale(eng::Vec3(1));
    t.SetRotation(eng::Quat(1, 0, 0, 0));
    t.SetPosition(positionInWorld);
  }
  return Finish(copy, particlepath);
}

eng::ParticleSystem* AutoDestructParticleSystem::Generate(eng::Object* parent, std::string_view particlepath,
                                                          bool justoneInGameobject) {
  // Runs before the copy is made, or the new effect would be detached with the rest. Each pass
  // takes the last child, so the count falls until none is left.
  if (parent && justoneInGameobject)
    while (parent->ChildCount() > 0) parent->Child(parent->ChildCount() - 1)->SetParent(nullptr, true);
  eng::Object* copy = parent ? YxUtilsSceneObjects::InstantiatePrefab(particlepath, parent, true)
                             : YxUtilsSceneObjects::InstantiatePrefab(particlepath);
  return Finish(copy, particlepath);
}
