#pragma once
// An animator controller asset: controller data with the clip assets of its states, which
// it holds while it lives. Content names controllers by resource path (kind "controller",
// "<path>.controller.json").

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/clip_events.h"
#include "engine/anim/controller_data.h"
#include "engine/core/ref.h"
#include "engine/res/asset.h"

namespace eng {

class Runtime;

// How a state plays, taken from its clip (or its own length when it has none).
struct StateTiming {
  float clip_length = 1;  // seconds of one pass at speed 1
  float speed = 1;
  bool loop = false;
  ClipSpan span = ClipSpan::Clamp;
  // Seconds of one pass at the state's speed.
  float Length() const { return speed == 0 ? clip_length : clip_length / (speed < 0 ? -speed : speed); }
};

class AnimatorController final : public Asset {
 public:
  static const char* AssetKind() { return "controller"; }

  // `data` must have passed Resolve (FromJson does it).
  explicit AnimatorController(AnimatorControllerData data);
  // Resolves `data` and puts the controller into the runtime's store; none (and an error
  // naming the fault) when it does not resolve.
  static Ref<AnimatorController> Create(Runtime& rt, AnimatorControllerData data);

  const std::string& GetName() const override { return data_.name; }
  void SetName(std::string name) override { data_.name = std::move(name); }
  const char* KindName() const override { return "AnimatorController"; }

  const AnimatorControllerData& Data() const { return data_; }
  int LayerCount() const { return static_cast<int>(data_.layers.size()); }
  const AnimatorLayerData& Layer(int layer) const { return data_.layers[layer]; }
  const AnimatorStateData& State(int layer, int state) const { return data_.layers[layer].states[state]; }
  // States of all layers are numbered in layer order.
  int StateCount() const { return static_cast<int>(states_.size()); }
  int GlobalIndex(int layer, int state) const { return layer_start_[layer] + state; }

  // The state's clip (nullptr: none, or its asset is gone).
  AnimationClip* StateClip(int layer, int state) const { return states_[GlobalIndex(layer, state)].clip.Get(); }
  void SetStateClip(int layer, int state, Ref<AnimationClip> clip);
  // Gives every state that names a clip path the clip `find` returns for it. False, with
  // error naming the first layer, state and path that found nothing; the others are set.
  bool BindClips(const std::function<Ref<AnimationClip>(const std::string& path)>& find, std::string& error);

  // Timing as the state's clip gives it now.
  StateTiming Timing(int layer, int state) const;
  const std::string& FullPath(int layer, int state) const { return states_[GlobalIndex(layer, state)].full_path; }
  int ShortHash(int layer, int state) const { return states_[GlobalIndex(layer, state)].short_hash; }
  int FullHash(int layer, int state) const { return states_[GlobalIndex(layer, state)].full_hash; }

 private:
  struct StateExtra {
    AssetRef<AnimationClip> clip;
    std::string full_path;
    int short_hash = 0;
    int full_hash = 0;
  };
  AnimatorControllerData data_;
  std::vector<StateExtra> states_;
  std::vector<int> layer_start_;
};

}  // namespace eng
