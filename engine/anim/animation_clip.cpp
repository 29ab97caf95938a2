/*
 * Validates clip data before it becomes an asset, so data that fails is logged and never reaches
 * the store that owns the clips.
 */
#include "engine/anim/animation_clip.h"

#include "engine/core/runtime.h"

namespace eng {

Ref<AnimationClip> AnimationClip::Create(Runtime& rt, AnimationClipData data) {
  std::string error;
  const bool valid = data.Validate(error);
  if (!Check(valid, "AnimationClip: " + error, LogLevel::Error, data.name)) return {};
  return Ref<AnimationClip>(
      static_cast<AnimationClip*>(rt.Store().Insert(std::make_unique<AnimationClip>(std::move(data)))));
}

}  // namespace eng
