/*
 * Connects clip curves to the live values they drive and mixes clip samples into those values.
 * PropertyBindings gives each distinct target a slot index; the values, defaults and written flags
 * are all indexed by it. Targets are added first, then Resolve binds them, and after that
 * ReadPresent and Write move values between the object tree and a flat array. PoseBlend works on
 * that array alone: after Reset, AddClip accumulates the samples of one layer and FoldLayer merges
 * them, once per layer from the bottom up, before the result is written.
 */
#include "engine/anim/property_bindings.h"

#include <glm/geometric.hpp>

#include "engine/core/runtime.h"

namespace eng {
namespace {

// Channels run 0 to 2 position, 3 to 5 Euler angles, 6 to 9 quaternion x, y, z, w, and 10 to 12
// scale. Channel 8, for example, is parts[2], the quaternion's z. WriteGroup relies on the same
// numbering.
float ReadChannel(const Transform& t, int channel) {
  if (channel < 3) return t.LocalPosition()[channel];
  if (channel < 6) return t.LocalEulerAngles()[channel - 3];
  if (channel < 10) {
    Quat q = t.LocalRotation();
    const float parts[4] = {q.x, q.y, q.z, q.w};
    return parts[channel - 6];
  }
  return t.LocalScale()[channel - 10];
}

// Applies the channels of one group whose slot is set and written; the others keep the
// transform's present values.
void WriteGroup(Transform& t, const int* slot, const std::vector<float>& values, const std::vector<char>& written) {
  // The slot test must come first: a channel without a curve holds -1, which would index outside
  // `written`.
  auto on = [&](int c) { return slot[c] >= 0 && (written.empty() || written[slot[c]]); };
  if (on(0) || on(1) || on(2)) {
    Vec3 p = t.LocalPosition();
    for (int k = 0; k < 3; ++k)
      if (on(k)) p[k] = values[slot[k]];
    t.SetLocalPosition(p);
  }
  // Quaternion channels go before the Euler ones, so when both are driven the angles are applied
  // on top of the new rotation, and a full set of three replaces it.
  if (on(6) || on(7) || on(8) || on(9)) {
    Quat q = t.LocalRotation();
    float* parts[4] = {&q.x, &q.y, &q.z, &q.w};
    for (int k = 0; k < 4; ++k)
      if (on(6 + k)) *parts[k] = values[slot[6 + k]];
    // Components blended one by one rarely keep unit length: half of (0,0,1,0) plus half of
    // (0,0,0,1) has length 0.71. A zero quaternion cannot be normalised and becomes the identity.
    float len = glm::length(q);
    t.SetLocalRotation(len > 0 ? q / len : Quat(1, 0, 0, 0));
  }
  if (on(3) || on(4) || on(5)) {
    // The present angles are a conversion from the rotation: made only for a channel kept.
    Vec3 e = on(3) && on(4) && on(5) ? Vec3(0.0f) : t.LocalEulerAngles();
    for (int k = 0; k < 3; ++k)
      if (on(3 + k)) e[k] = values[slot[3 + k]];
    t.SetLocalEulerAngles(e);
  }
  if (on(10) || on(11) || on(12)) {
    Vec3 s = t.LocalScale();
    for (int k = 0; k < 3; ++k)
      if (on(10 + k)) s[k] = values[slot[10 + k]];
    t.SetLocalScale(s);
  }
}

}  // namespace

// A slot index stays valid until Clear, since entries are only appended. `defaults_` grows in step
// with `targets_`.
int PropertyBindings::Add(const CurveTarget& target) {
  for (std::size_t i = 0; i < targets_.size(); ++i)
    if (targets_[i].target == target) return static_cast<int>(i);
  targets_.push_back(Entry{target});
  defaults_.push_back(0);
  return static_cast<int>(targets_.size() - 1);
}

std::vector<int> PropertyBindings::AddClip(const AnimationClipData& clip) {
  std::vector<int> slots;
  slots.reserve(clip.curves.size());
  for (const ClipCurve& c : clip.curves) slots.push_back(Add(c.target));
  return slots;
}

void PropertyBindings::Resolve(Object& root, MaterialFloatAccess* materials, std::string_view owner) {
  material_access_ = materials;
  for (int i = 0; i < Count(); ++i) {
    Entry& e = targets_[i];
    if (e.looked_up) continue;
    // Set before the lookup, so a target that fails is neither searched for nor warned about again
    // by later calls.
    e.looked_up = true;
    Object* object = e.target.path.empty() ? &root : root.FindPath(e.target.path);
    std::string why = "no object at that path";
    // `bound` has to be set before ReadTarget runs, because that returns the stored default for an
    // unbound entry.
    e.bound = object && Bind(i, object, why);
    if (e.bound)
      defaults_[i] = ReadTarget(i);
    else
      root.GetRuntime().GetLog().Write(
          LogLevel::Warning, std::string(owner) + ": the curve target " + e.target.Describe() + " is not there (" + why + ")",
          root.GetName());
  }
}

// Records where target `i` lives in the list of its kind. On failure it returns false with the
// reason in `why`, and nothing is added to the lists.
bool PropertyBindings::Bind(int i, Object* object, std::string& why) {
  Entry& e = targets_[i];
  const CurveTarget& t = e.target;
  switch (t.kind) {
    case CurveTargetKind::Transform: {
      // All channels of one object share a group, so Write can set a whole position or rotation in
      // one call.
      int g = 0;
      while (g < static_cast<int>(transforms_.size()) && transforms_[g].object.Get() != object) ++g;
      if (g == static_cast<int>(transforms_.size())) {
        TransformGroup group{Ref<Object>(object), {}};
        // Zero is a valid slot, so unused channels need -1.
        std::fill(std::begin(group.slot), std::end(group.slot), -1);
        transforms_.push_back(group);
      }
      transforms_[g].slot[static_cast<int>(t.channel)] = i;
      e.where = g;
      return true;
    }
    case CurveTargetKind::ComponentFloat: {
      const TypeInfo* type = object->GetRuntime().Types().Find(t.component);
      if (!type) return why = "no component type " + t.component, false;
      Component* found = nullptr;
      // Takes the first component that is of the named type or derives from it.
      for (Component* c : object->Components())
        if (c->Type().IsA(type)) {
          found = c;
          break;
        }
      if (!found) return why = "the object has no " + t.component, false;
      const FieldInfo* field = type->FindField(t.property);
      if (!field || !field->read || !field->write) return why = t.component + " has no field " + t.property, false;
      // A field's `write` produces JSON from the component and its `read` takes JSON in. The value
      // produced now decides the type, so an integer field is refused.
      if (!field->write(*found).is_number_float()) return why = t.component + "." + t.property + " is not a float", false;
      floats_.push_back(FloatTarget{Ref<Component>(found), field, i});
      e.where = static_cast<int>(floats_.size() - 1);
      return true;
    }
    case CurveTargetKind::MaterialFloat: {
      float probe = 0;
      if (!material_access_) return why = "no material access is installed", false;
      if (!material_access_->GetFloat(*object, t.material, t.property, probe))
        return why = "the object has no such material property", false;
      materials_.push_back(MaterialTarget{Ref<Object>(object), i});
      e.where = static_cast<int>(materials_.size() - 1);
      return true;
    }
  }
  return false;
}

// Falls back to the stored default when the target is unbound or its object or component has gone
// since binding.
float PropertyBindings::ReadTarget(int i) const {
  const Entry& e = targets_[i];
  if (!e.bound) return defaults_[i];
  switch (e.target.kind) {
    case CurveTargetKind::Transform: {
      Object* o = transforms_[e.where].object.Get();
      return o ? ReadChannel(o->GetTransform(), static_cast<int>(e.target.channel)) : defaults_[i];
    }
    case CurveTargetKind::ComponentFloat: {
      const FloatTarget& f = floats_[e.where];
      Component* c = f.component.Get();
      return c ? f.field->write(*c).get<float>() : defaults_[i];
    }
    case CurveTargetKind::MaterialFloat: {
      Object* o = materials_[e.where].object.Get();
      float v = defaults_[i];
      if (o && material_access_) material_access_->GetFloat(*o, e.target.material, e.target.property, v);
      return v;
    }
  }
  return defaults_[i];
}

void PropertyBindings::ReadPresent(std::vector<float>& values) const {
  values.resize(targets_.size());
  for (int i = 0; i < Count(); ++i) values[i] = ReadTarget(i);
}

// Objects and components that no longer exist are skipped, as their references give null.
void PropertyBindings::Write(const std::vector<float>& values, const std::vector<char>& written) const {
  for (const TransformGroup& g : transforms_)
    if (Object* o = g.object.Get()) WriteGroup(o->GetTransform(), g.slot, values, written);
  PlainFieldContext context;
  std::string error;
  for (const FloatTarget& f : floats_)
    if (written.empty() || written[f.index])
      if (Component* c = f.component.Get()) f.field->read(*c, nlohmann::json(values[f.index]), context, error);
  // Materials bound earlier can still be listed here, since a later Resolve may have replaced the
  // access with null.
  if (!material_access_) return;
  for (const MaterialTarget& m : materials_)
    if (written.empty() || written[m.index])
      if (Object* o = m.object.Get()) {
        const CurveTarget& t = targets_[m.index].target;
        material_access_->SetFloat(*o, t.material, t.property, values[m.index]);
      }
}

// Slot indices handed out before this call are no longer valid, so clips must be added again. The
// material access is kept.
void PropertyBindings::Clear() {
  targets_.clear();
  defaults_.clear();
  transforms_.clear();
  floats_.clear();
  materials_.clear();
}

// `count` must cover every slot passed to AddClip, which indexes these arrays unchecked.
void PoseBlend::Reset(std::size_t count) {
  sum_.assign(count, 0.0f);
  weight_.assign(count, 0.0f);
  touched_flag_.assign(count, 0);
  touched_.clear();
}

void PoseBlend::AddClip(const AnimationClipData& clip, const std::vector<int>& slots, float clip_time, float weight) {
  if (weight <= 0) return;
  const std::size_t n = std::min(slots.size(), clip.curves.size());
  for (std::size_t k = 0; k < n; ++k) {
    const int i = slots[k];
    if (!touched_flag_[i]) {
      touched_flag_[i] = 1;
      touched_.push_back(i);
    }
    // Keeps a weighted sum and the total weight apart: samples 4 at weight 0.25 and 8 at weight
    // 0.75 give sum 7 and weight 1.
    sum_[i] += weight * clip.curves[k].curve.Evaluate(clip_time);
    weight_[i] += weight;
  }
}

void PoseBlend::FoldLayer(std::vector<float>& values, float layer_weight, std::vector<char>& written) {
  for (int i : touched_) {
    const float w = weight_[i];
    // With values[i] = 4 and one clip at 8 weighing 0.25, the sum is 2 and the layer's value 2 + 4
    // * 0.75 = 5. A layer weight of 0.5 then gives 4.5. Weights 1 and 1 with sum 12 give 6.
    const float layer_value = w >= 1 ? sum_[i] / w : sum_[i] + values[i] * (1 - w);
    values[i] = layer_weight >= 1 ? layer_value : values[i] + (layer_value - values[i]) * layer_weight;
    written[i] = 1;
    // Zeroing just the touched slots leaves the accumulators ready for the next layer without
    // another Reset.
    sum_[i] = 0;
    weight_[i] = 0;
    touched_flag_[i] = 0;
  }
  touched_.clear();
}

}  // namespace eng
