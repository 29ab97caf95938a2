#pragma once
// Making the animation assets from content documents: clips ("animation", "<path>.anim.json")
// and controllers ("controller", "<path>.controller.json") as resources, and the same from
// documents already parsed. A controller's clip paths are resource paths of clips.

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator_controller.h"

namespace eng {

class LoadSource;
class Resources;
class Runtime;

// Registers the two kinds with their loaders (replacing the resources module's plain
// checks of those files, so checking content reads them as the game would).
void RegisterAnimationKinds(Resources& resources);

// The loaders: none, with a fault naming the JSON pointer, when the document is faulty; a
// controller also when a clip it names does not load. A clip document without a name is
// named after its file.
std::unique_ptr<Asset> LoadClipAsset(const LoadSource& source);
std::unique_ptr<Asset> LoadControllerAsset(const LoadSource& source);

// The clip asset at a content path, or none when there is none.
using ClipLookup = std::function<Ref<AnimationClip>(const std::string& path)>;

// A clip document to a clip asset in the runtime's store; none (error set) on a fault.
Ref<AnimationClip> LoadAnimationClip(Runtime& rt, const nlohmann::json& json, std::string& error);
// A controller document to a controller asset whose states hold the clips `find_clip`
// gives for their paths; none (error set) on a fault, a missing clip included.
Ref<AnimatorController> LoadAnimatorController(Runtime& rt, const nlohmann::json& json, const ClipLookup& find_clip,
                                               std::string& error);

}  // namespace eng
