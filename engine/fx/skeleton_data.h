#pragma once
// A 2D skeleton asset as the headless player needs it: the names and durations of its
// animations. Content holds them as "<path>.skeleton.json" (kind "skeleton"):
// {"animations": [{"name": "animation", "duration": seconds}]}.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/res/asset.h"

namespace eng {

class Runtime;

struct SkeletonAnimationInfo {
  std::string name;
  float duration = 0;  // seconds
};

class SkeletonData final : public Asset {
 public:
  static const char* AssetKind() { return "skeleton"; }

  // A skeleton in the runtime's store. Logs an error naming the skeleton and the animation
  // and gives nullptr when an animation has no name, a repeated name, or a duration that
  // is negative or not a number.
  static SkeletonData* Create(Runtime& rt, std::string name, std::vector<SkeletonAnimationInfo> animations);
  // The same check without a runtime: nullptr and `error` (naming the skeleton and the
  // animation) on a fault.
  static std::unique_ptr<SkeletonData> Make(std::string name, std::vector<SkeletonAnimationInfo> animations,
                                            std::string& error);

  const char* KindName() const override { return "SkeletonData"; }

  const std::vector<SkeletonAnimationInfo>& Animations() const { return animations_; }
  const SkeletonAnimationInfo* FindAnimation(std::string_view name) const;

 private:
  SkeletonData(std::string name, std::vector<SkeletonAnimationInfo> animations) : animations_(std::move(animations)) {
    SetName(std::move(name));
  }

  std::vector<SkeletonAnimationInfo> animations_;
};

}  // namespace eng
