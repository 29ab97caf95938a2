/*
 * Keeps one animator's parameter values in arrays that share an index, with a name map that leads
 * to that index. Testing a transition changes nothing; firing one queues its triggers, and
 * ResetConsumed clears them together afterwards, so later tests before that call still see them
 * set.
 */
#include "engine/anim/animator_parameters.h"

namespace eng {

void AnimatorParameters::Reset(const AnimatorControllerData& data) {
  types_.clear();
  values_.clear();
  consumed_.clear();
  index_.clear();
  for (const AnimatorParameterData& p : data.parameters) {
    // Positions follow data.parameters, so a condition's parameter_index can address the arrays
    // directly. A repeated name still takes a slot, but the map keeps the first index.
    index_.emplace(p.name, static_cast<int>(types_.size()));
    types_.push_back(p.type);
    values_.push_back(Slot{p.default_float, p.default_int, p.type == AnimatorParameterType::Bool && p.default_bool});
  }
}

int AnimatorParameters::Find(std::string_view name) const {
  auto it = index_.find(name);
  return it == index_.end() ? -1 : it->second;
}

bool AnimatorParameters::Holds(const TransitionConditionData& c) const {
  const Slot& v = values_[c.parameter_index];
  const bool is_int = types_[c.parameter_index] == AnimatorParameterType::Int;
  switch (c.mode) {
    case ConditionMode::If: return v.b;
    case ConditionMode::IfNot: return !v.b;
    case ConditionMode::Greater: return is_int ? v.i > c.threshold : v.f > c.threshold;
    case ConditionMode::Less: return is_int ? v.i < c.threshold : v.f < c.threshold;
    case ConditionMode::Equals: return v.i == c.threshold;
    case ConditionMode::NotEqual: return v.i != c.threshold;
  }
  return false;
}

bool AnimatorParameters::Holds(const TransitionData& transition) const {
  // All conditions must hold; a transition with none holds at once.
  for (const TransitionConditionData& c : transition.conditions)
    if (!Holds(c)) return false;
  return true;
}

void AnimatorParameters::Consume(const TransitionData& transition) {
  // A trigger tested twice is queued twice, which is harmless because clearing it is idempotent.
  for (const TransitionConditionData& c : transition.conditions)
    if (types_[c.parameter_index] == AnimatorParameterType::Trigger) consumed_.push_back(c.parameter_index);
}

void AnimatorParameters::ResetConsumed() {
  for (int i : consumed_) values_[i].b = false;
  consumed_.clear();
}

}  // namespace eng
