#pragma once
// A 2D skeleton asset as the headless player needs it: the names and durations of its
// animations (from the skeleton's content file).

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/entity.h"

namespace eng {

class Runtime;

struct SkeletonAnimationInfo {
  std::string name;
  float duration = 0;  // seconds
};

class SkeletonData final : public Entity {
 public:
  // A skeleton in the runtime's store. Logs an error naming the skeleton and the animation
  // and gives nullptr when an animation has no name, a repeated name, or a duration that
  // is negative or not a number.
  static SkeletonData* Create(Runtime& rt, std::string name, std::vector<SkeletonAnimationInfo> animations);

  const std::string& GetName() const override { return name_; }
  void SetName(std::string name) override { name_ = std::move(name); }
  const char* KindName() const override { return "SkeletonData"; }

  const std::vector<SkeletonAnimationInfo>& Animations() const { return animations_; }
  const SkeletonAnimationInfo* FindAnimation(std::string_view name) const;

 private:
  SkeletonData(std::string name, std::vector<SkeletonAnimationInfo> animations)
      : name_(std::move(name)), animations_(std::move(animations)) {}

  std::string name_;
  std::vector<SkeletonAnimationInfo> animations_;
};

}  // namespace eng
