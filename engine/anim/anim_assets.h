#pragma once
// Making the animation assets from content documents: the entry points the resources
// module's kind loaders call (its registration of the two kinds is the one piece left to
// it). Errors name the JSON pointer at fault; the caller adds the file's name.

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator_controller.h"

namespace eng {

class Runtime;

// The clip asset at a content path, or none when there is none.
using ClipLookup = std::function<Ref<AnimationClip>(const std::string& path)>;

// A clip document to a clip asset in the runtime's store; none (error set) on a fault.
Ref<AnimationClip> LoadAnimationClip(Runtime& rt, const nlohmann::json& json, std::string& error);
// A controller document to a controller asset whose states hold the clips `find_clip`
// gives for their paths; none (error set) on a fault, a missing clip included.
Ref<AnimatorController> LoadAnimatorController(Runtime& rt, const nlohmann::json& json, const ClipLookup& find_clip,
                                               std::string& error);

}  // namespace eng
