/*
 * Adds nine component classes, six for animation and three cameras, to the registry the caller
 * passes in; each is named only as a template argument, so a further type needs its header
 * included above and an Add line of its own.
 */
#include "characters/characters_types.h"

#include "characters/animation/ani_event_receiver.h"
#include "characters/animation/animator_entity.h"
#include "characters/animation/animator_state_watcher.h"
#include "characters/animation/clip_entity.h"
#include "characters/animation/custom_animator.h"
#include "characters/animation/random_idle_controller.h"
#include "characters/cameras/animation_camera.h"
#include "characters/cameras/auto_following_camera.h"
#include "characters/cameras/smooth_camera.h"

void RegisterCharactersTypes(eng::TypeRegistry& registry) {
  registry.Add<CustomAnimator>();
  registry.Add<AnimatorEntity>();
  registry.Add<AnimatorStateWatcher>();
  registry.Add<AniEventReceiver>();
  registry.Add<Entity>();
  registry.Add<RandomIdleController>();
  registry.Add<AnimationCamera>();
  registry.Add<AutoFollowingCamera>();
  registry.Add<SmoothCamera>();
}
