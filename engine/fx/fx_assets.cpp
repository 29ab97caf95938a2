/*
 * Turns JSON documents into skeleton and video clip assets, and registers both loaders under their
 * kind and file suffix. Each loader reads its fields through a reader that shares the source's
 * fault list, rejects unknown keys, and only then asks whether there were faults. An asset is
 * built only from a document without any.
 */
#include "engine/fx/fx_assets.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/fx/skeleton_data.h"
#include "engine/fx/video_clip.h"
#include "engine/res/resources.h"

namespace eng {

std::unique_ptr<Asset> LoadSkeletonAsset(const LoadSource& source) {
  std::shared_ptr<const nlohmann::json> doc = source.ReadSharedJson();
  if (!doc) return nullptr;
  JsonObjectReader r(*doc, JsonPointer(), source.Faults(), "a skeleton");
  std::vector<SkeletonAnimationInfo> animations;
  const nlohmann::json* list = r.Require("animations");
  if (list && !list->is_array()) source.Fault(r.At("animations"), "expected an array of animations");
  if (list && list->is_array()) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      JsonObjectReader a((*list)[i], r.At("animations") / i, source.Faults(), "an animation");
      SkeletonAnimationInfo info;
      a.Read("name", info.name, true);
      a.Read("duration", info.duration, true);
      a.RejectUnknown();
      // An entry with faults is still added, so one load goes on to check the later entries; the
      // fault test below discards the whole list.
      animations.push_back(std::move(info));
    }
  }
  r.RejectUnknown();
  if (source.HasFaults()) return nullptr;
  std::string error;
  std::unique_ptr<SkeletonData> data = SkeletonData::Make(source.Path(), std::move(animations), error);
  // A refusal by Make is reported against the whole array, not a single entry.
  if (!data) source.Fault(r.At("animations"), error);
  return data;
}

std::unique_ptr<Asset> LoadVideoClipAsset(const LoadSource& source) {
  std::shared_ptr<const nlohmann::json> doc = source.ReadSharedJson();
  if (!doc) return nullptr;
  JsonObjectReader r(*doc, JsonPointer(), source.Faults(), "a video clip");
  float length = 0;
  // A day of video is far more than any movie; the bound keeps the milliseconds in an int.
  constexpr float kMaxSeconds = 86400;
  // Written as a negated "in range" test so that NaN, which fails both comparisons, is refused
  // too.
  if (r.Read("length", length, true) && !(length >= 0 && length <= kMaxSeconds))
    source.Fault(r.At("length"), "a length is 0 to 86400 seconds");
  r.RejectUnknown();
  if (source.HasFaults()) return nullptr;
  // Rounds to the nearest millisecond: 1.9996 seconds gives 2000, where a plain cast would give
  // 1999.
  return std::make_unique<VideoClip>(static_cast<int>(std::lround(length * 1000.0f)));
}

void RegisterFxKinds(Resources& resources) {
  resources.RegisterKind("skeleton", ".skeleton.json", LoadSkeletonAsset);
  resources.RegisterKind("video", ".video.json", LoadVideoClipAsset);
}

}  // namespace eng
