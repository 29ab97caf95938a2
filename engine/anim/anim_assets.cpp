#include "engine/anim/anim_assets.h"

#include "engine/core/runtime.h"

namespace eng {

Ref<AnimationClip> LoadAnimationClip(Runtime& rt, const nlohmann::json& json, std::string& error) {
  auto data = AnimationClipData::FromJson(json, error);
  if (!data) return {};
  return Ref<AnimationClip>(
      static_cast<AnimationClip*>(rt.Store().Insert(std::make_unique<AnimationClip>(std::move(*data)))));
}

Ref<AnimatorController> LoadAnimatorController(Runtime& rt, const nlohmann::json& json, const ClipLookup& find_clip,
                                               std::string& error) {
  auto data = AnimatorControllerData::FromJson(json, error);
  if (!data) return {};
  auto controller = std::make_unique<AnimatorController>(std::move(*data));
  if (!controller->BindClips(find_clip, error)) return {};
  return Ref<AnimatorController>(static_cast<AnimatorController*>(rt.Store().Insert(std::move(controller))));
}

}  // namespace eng
