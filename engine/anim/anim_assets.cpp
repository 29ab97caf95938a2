/*
 * Turns JSON documents into clip and controller assets along two routes. The resource loaders read
 * from a LoadSource, report faults to it and hand the asset back to their caller; the Load
 * functions at the end take parsed JSON, report through an error string and insert the asset into
 * the runtime's store. In both routes a controller is returned only after its clips have been
 * bound.
 */
#include "engine/anim/anim_assets.h"

#include <vector>

#include "engine/anim/anim_json.h"
#include "engine/core/runtime.h"
#include "engine/res/resources.h"

namespace eng {
namespace {

// Rebuilds the pointer token by token, since the two pointer types differ. Peeling from the back
// yields the tokens reversed, so /layers/0/states comes out as states, 0, layers and is appended
// from the end.
JsonPointer ToContentPointer(anim_json::Pointer at) {
  std::vector<std::string> tokens;
  for (; !at.empty(); at = at.parent_pointer()) tokens.push_back(at.back());
  JsonPointer out;
  for (auto it = tokens.rbegin(); it != tokens.rend(); ++it) out = out / *it;
  return out;
}

// The last part of the resource path: what a document that names nothing is called.
std::string FileName(const std::string& path) {
  // For example "a/b/walk" gives "walk", and a path without a slash is returned whole.
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Data must offer a static FromJson that takes a Fault, and a name member. The fallback name is
// set only after a successful read.
template <class Data>
std::optional<Data> ReadDocument(const LoadSource& source) {
  std::shared_ptr<const nlohmann::json> doc = source.ReadSharedJson();
  if (!doc) return std::nullopt;
  anim_json::Fault fault;
  std::optional<Data> data = Data::FromJson(*doc, fault);
  if (!data) source.Fault(ToContentPointer(fault.at), fault.message);
  else if (data->name.empty()) data->name = FileName(source.Path());
  return data;
}

}  // namespace

std::unique_ptr<Asset> LoadClipAsset(const LoadSource& source) {
  std::optional<AnimationClipData> data = ReadDocument<AnimationClipData>(source);
  if (!data) return nullptr;
  return std::make_unique<AnimationClip>(std::move(*data));
}

std::unique_ptr<Asset> LoadControllerAsset(const LoadSource& source) {
  std::optional<AnimatorControllerData> data = ReadDocument<AnimatorControllerData>(source);
  if (!data) return nullptr;
  auto controller = std::make_unique<AnimatorController>(std::move(*data));
  // Every missing clip is reported, each at its state's "clip".
  for (int l = 0; l < controller->LayerCount(); ++l)
    for (int s = 0; s < static_cast<int>(controller->Layer(l).states.size()); ++s) {
      const std::string& path = controller->State(l, s).clip;
      // A state may leave its clip path empty; it then stays without a clip and is no fault.
      if (path.empty()) continue;
      // The clip is loaded through the same Resources, so a controller brings in its clips while
      // it is itself being loaded.
      auto* clip = source.GetResources().Load<AnimationClip>(path);
      if (clip)
        controller->SetStateClip(l, s, Ref<AnimationClip>(clip));
      else
        source.Fault(JsonPointer() / "layers" / static_cast<std::size_t>(l) / "states" / static_cast<std::size_t>(s) /
                         "clip",
                     "no usable animation resource at \"" + path + "\"");
    }
  // Tested after the loops rather than inside them, so that one load lists all missing clips; the
  // partly bound controller is then discarded.
  if (source.HasFaults()) return nullptr;
  return controller;
}

void RegisterAnimationKinds(Resources& resources) {
  // The kind name is the same string that AnimationClip::AssetKind() returns; keep the two equal.
  resources.RegisterKind("animation", ".anim.json", LoadClipAsset);
  resources.RegisterKind("controller", ".controller.json", LoadControllerAsset);
}

// Unlike the resource loader, this has no path to fall back on, so a clip without a name stays
// unnamed.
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
  // Binding comes before the insertion, so a controller with a missing clip never enters the
  // store.
  if (!controller->BindClips(find_clip, error)) return {};
  return Ref<AnimatorController>(static_cast<AnimatorController*>(rt.Store().Insert(std::move(controller))));
}

}  // namespace eng
