/*
 * Copies parameter types and defaults into parallel arrays in data order, so an index found by
 * Resolve fits both, and keeps fired triggers listed until ResetConsumed clears them.
 */
#include "engine/anim/animator_parameters.h"

namespace eng {

void AnimatorParameters::Reset(const AnimatorControllerData& data) {
  types_.clear();
  values_.clear();
  consumed_.clear();
  index_.clear();
  for (const AnimatorParameterData& p : data.parameters) {
    index_.emplace(p.name, static_cast<int>(types_.size()));
    types_.push_back(p.type);
    values_.push_back(Slot{p.default_float, p.default_int, p.type == AnimatorParameterType::Bool && p.default_bool});
  }
}

int AnimatorParameters::Find(std::string_view name) const {
  auto it = index_.find(name);
  return it == index_.end() ? -1 : it->second;
}

void AnimatorParameters::Consume(const TransitionData& transition) {
  // The same trigger may be listed twice in a step; clearing its flag twice changes nothing.
  for (const TransitionConditionData& c : transition.conditions)
    if (types_[c.parameter_index] == AnimatorParameterType::Trigger) consumed_.push_back(c.parameter_index);
}

void AnimatorParameters::ResetConsumed() {
  for (int i : consumed_) values_[i].b = false;
  consumed_.clear();
}

}  // namespace eng
