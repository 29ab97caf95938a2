#pragma once
// The properties the curves of a set of clips drive on one animated object tree, looked
// up once, and the blending of clip samples into them.

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/clip_data.h"
#include "engine/core/ref.h"

namespace eng {

class Object;
class Component;
struct FieldInfo;

// Named floats of an object's materials ("_Color.a" of material 1). Materials belong to
// the renderer module; until it lands, whoever owns them installs this on the animation
// system. Without it, material curves stay unbound.
class MaterialFloatAccess {
 public:
  virtual ~MaterialFloatAccess() = default;
  // False when the object has no such material or property.
  virtual bool GetFloat(Object& object, int material, const std::string& property, float& out) = 0;
  virtual bool SetFloat(Object& object, int material, const std::string& property, float value) = 0;
};

class PropertyBindings {
 public:
  // The index of the target, added when new.
  int Add(const CurveTarget& target);
  // The index of each curve's target, adding those that are new.
  std::vector<int> AddClip(const AnimationClipData& clip);
  int Count() const { return static_cast<int>(targets_.size()); }
  const CurveTarget& Target(int i) const { return targets_[i].target; }

  // Looks up every target added since the last call, below `root`, and keeps its present
  // value as its default. A target that is not there stays unbound and is named once in
  // a warning that starts with `owner`.
  void Resolve(Object& root, MaterialFloatAccess* materials, std::string_view owner);
  bool IsBound(int i) const { return targets_[i].bound; }
  const std::vector<float>& Defaults() const { return defaults_; }

  // The present value of every target (an unbound one gives its default).
  void ReadPresent(std::vector<float>& values) const;
  // Writes values[i] to every bound target whose written[i] is set (empty: all).
  void Write(const std::vector<float>& values, const std::vector<char>& written) const;
  void Clear();

 private:
  struct Entry {
    CurveTarget target;
    bool looked_up = false;
    bool bound = false;
    int where = -1;  // index into the list of its kind
  };
  struct TransformGroup {
    Ref<Object> object;
    int slot[kTransformChannelCount];
  };
  struct FloatTarget {
    Ref<Component> component;
    const FieldInfo* field;
    int index;
  };
  struct MaterialTarget {
    Ref<Object> object;
    int index;
  };
  bool Bind(int i, Object* object, std::string& why);
  float ReadTarget(int i) const;

  std::vector<Entry> targets_;
  std::vector<float> defaults_;
  std::vector<TransformGroup> transforms_;
  std::vector<FloatTarget> floats_;
  std::vector<MaterialTarget> materials_;
  MaterialFloatAccess* material_access_ = nullptr;
};

// Blends weighted clip samples into property values, one layer at a time.
class PoseBlend {
 public:
  void Reset(std::size_t count);
  // One clip's share of the layer being built: each curve sampled at `clip_time`.
  void AddClip(const AnimationClipData& clip, const std::vector<int>& slots, float clip_time, float weight);
  // Every property the layer touched moves from values[i] towards the layer's value by
  // `layer_weight` and is marked in `written`. The layer's value is the weighted mean of
  // its clips when their weights add up to 1 or more; below that, the missing share keeps
  // values[i] (a clip fading in over what lies beneath).
  void FoldLayer(std::vector<float>& values, float layer_weight, std::vector<char>& written);

 private:
  std::vector<float> sum_;
  std::vector<float> weight_;
  std::vector<char> touched_flag_;
  std::vector<int> touched_;
};

}  // namespace eng
