#pragma once
// AutoDestructParticleSystem: destroys its object once the object's particle system (with
// its child systems) has finished, raising DestroyCall first. It looks 0.5 s after every
// enable and then every 0.5 s.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/multicast.h"
#include "engine/math/types.h"
#include "engine/sched/routine.h"

namespace eng {
class ParticleSystem;
}

class AutoDestructParticleSystem : public eng::Component {
  ENG_COMPONENT(AutoDestructParticleSystem, eng::Component)
 public:
  static constexpr float kCheckInterval = 0.5f;

  static void Describe(eng::TypeBuilder<AutoDestructParticleSystem>& b);

  eng::Multicast<> DestroyCall;  // raised just before the object is destroyed

  // A copy of the template at a world position (scale 1, no rotation) carrying this
  // component; its particle system. None, with an error naming the path, when there is no
  // such template or it has no particle system (the copy is then destroyed).
  static eng::ParticleSystem* Generate(std::string_view particlepath, eng::Vec3 positionInWorld);
  // The same as a child of parent (scale 1, no rotation, origin, parent's layer); with
  // justoneInGameobject the parent's children are first detached (they stay in the scene).
  static eng::ParticleSystem* Generate(eng::Object* parent, std::string_view particlepath,
                                       bool justoneInGameobject = true);

  eng::Routine CheckIfAlive();

 protected:
  void OnEnable() override;
};
