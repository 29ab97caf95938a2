/*
 * Turns a resource path into an audio clip and keeps it in the runtime, so that repeated requests
 * share one clip object.
 */
#include "framework/audio/audio_clips.h"

#include <unordered_map>

#include "engine/res/basic_assets.h"
#include "engine/res/resources.h"

namespace {
struct ClipCache {
  std::unordered_map<std::string, eng::Ref<eng::AudioClip>> clips;
};
}  // namespace

eng::AudioClip* LoadAudioClip(eng::Runtime& rt, const std::string& path) {
  auto& cache = rt.Service<ClipCache>().clips;
  // A cached reference whose clip is gone falls through to a fresh load, which overwrites the
  // entry.
  if (auto it = cache.find(path); it != cache.end())
    if (eng::AudioClip* clip = it->second.Get()) return clip;
  auto& resources = eng::Resources::Of(rt);
  if (!resources.Exists(path, eng::AudioClipAsset::AssetKind())) return nullptr;
  auto* record = resources.Load<eng::AudioClipAsset>(path);
  if (!record) return nullptr;
  eng::AudioClip* clip = eng::AudioClip::Create(rt, path, record->Length());
  cache[path] = clip;
  return clip;
}
