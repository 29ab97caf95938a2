#include "engine/fx/skeleton_data.h"

#include <cmath>
#include <memory>

#include "engine/core/check.h"
#include "engine/core/runtime.h"

namespace eng {

SkeletonData* SkeletonData::Create(Runtime& rt, std::string name, std::vector<SkeletonAnimationInfo> animations) {
  for (std::size_t i = 0; i < animations.size(); ++i) {
    const SkeletonAnimationInfo& a = animations[i];
    std::string where = "skeleton " + name + ", animation \"" + a.name + "\": ";
    if (!Check(!a.name.empty(), "skeleton " + name + ": animation " + std::to_string(i) + " has no name")) return nullptr;
    if (!Check(std::isfinite(a.duration) && a.duration >= 0, where + "the duration must be 0 s or more")) return nullptr;
    for (std::size_t j = 0; j < i; ++j)
      if (!Check(animations[j].name != a.name, where + "the name is used twice")) return nullptr;
  }
  auto data = std::unique_ptr<SkeletonData>(new SkeletonData(std::move(name), std::move(animations)));
  return static_cast<SkeletonData*>(rt.Store().Insert(std::move(data)));
}

const SkeletonAnimationInfo* SkeletonData::FindAnimation(std::string_view name) const {
  for (const SkeletonAnimationInfo& a : animations_)
    if (a.name == name) return &a;
  return nullptr;
}

}  // namespace eng
