/*
 * Builds skeleton data whose animations have unique, non-empty names and finite durations of zero
 * or more. Make checks the list and reports the first problem as text; Create logs that text or
 * hands the result to the runtime's store.
 */
#include "engine/fx/skeleton_data.h"

#include <cmath>

#include "engine/core/check.h"
#include "engine/core/runtime.h"

namespace eng {

std::unique_ptr<SkeletonData> SkeletonData::Make(std::string name, std::vector<SkeletonAnimationInfo> animations,
                                                 std::string& error) {
  for (std::size_t i = 0; i < animations.size(); ++i) {
    const SkeletonAnimationInfo& a = animations[i];
    const std::string where = "skeleton " + name + ", animation \"" + a.name + "\": ";
    // The comma expression fills error and then returns nullptr.
    if (a.name.empty()) return error = "skeleton " + name + ": animation " + std::to_string(i) + " has no name", nullptr;
    // Zero is allowed; NaN and infinity are not.
    if (!(std::isfinite(a.duration) && a.duration >= 0)) return error = where + "the duration must be 0 s or more", nullptr;
    // Comparing with the earlier entries alone is enough to meet each pair once.
    for (std::size_t j = 0; j < i; ++j)
      if (animations[j].name == a.name) return error = where + "the name is used twice", nullptr;
  }
  return std::unique_ptr<SkeletonData>(new SkeletonData(std::move(name), std::move(animations)));
}

SkeletonData* SkeletonData::Create(Runtime& rt, std::string name, std::vector<SkeletonAnimationInfo> animations) {
  std::string error;
  std::unique_ptr<SkeletonData> data = Make(std::move(name), std::move(animations), error);
  if (!Check(data != nullptr, error)) return nullptr;
  // Ownership moves to the store, and the caller gets a plain pointer.
  return static_cast<SkeletonData*>(rt.Store().Insert(std::move(data)));
}

const SkeletonAnimationInfo* SkeletonData::FindAnimation(std::string_view name) const {
  // Names are unique, so the first match is the only one.
  for (const SkeletonAnimationInfo& a : animations_)
    if (a.name == name) return &a;
  return nullptr;
}

}  // namespace eng
