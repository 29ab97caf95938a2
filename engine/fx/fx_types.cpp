/*
 * Adds the effects components to a registry; their order here is free, because Add registers a
 * type's bases first and returns the existing entry for a repeat.
 */
#include "engine/fx/fx_types.h"

#include "engine/core/type_registry.h"
#include "engine/fx/nav_agent.h"
#include "engine/fx/object_pool.h"
#include "engine/fx/particle_emitter.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/skeleton_animation.h"
#include "engine/fx/video_player.h"

namespace eng {

void RegisterFxTypes(TypeRegistry& types) {
  types.Add<ParticleSystem>();
  types.Add<ParticleEmitter>();
  types.Add<SkeletonAnimation>();
  types.Add<VideoPlayer>();
  types.Add<ObjectPool>();
  types.Add<NavAgent>();
}

}  // namespace eng
