#pragma once
// A clip asset: clip data with an identity in the runtime's store, so animators and clip
// players hold it by handle and see it gone once it is destroyed. Content names clips by
// resource path (kind "animation", "<path>.anim.json").

#include <string>

#include "engine/anim/clip_data.h"
#include "engine/core/ref.h"
#include "engine/res/asset.h"

namespace eng {

class Runtime;

class AnimationClip final : public Asset {
 public:
  static const char* AssetKind() { return "animation"; }

  // `data` must have passed Validate (FromJson does it).
  explicit AnimationClip(AnimationClipData data) : data_(std::move(data)) {}
  // Validates `data` and puts the clip into the runtime's store; none (and an error
  // naming the clip) when it does not validate.
  static Ref<AnimationClip> Create(Runtime& rt, AnimationClipData data);

  const std::string& GetName() const override { return data_.name; }
  void SetName(std::string name) override { data_.name = std::move(name); }
  const char* KindName() const override { return "AnimationClip"; }

  const AnimationClipData& Data() const { return data_; }
  float Length() const { return data_.length; }
  WrapMode GetWrapMode() const { return data_.wrap_mode; }

 private:
  AnimationClipData data_;
};

}  // namespace eng
