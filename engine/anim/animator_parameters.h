#pragma once
// The parameter values of one animator, and the conditions of transitions read on them.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/controller_data.h"

namespace eng {

class AnimatorParameters {
 public:
  // Every parameter of `data` at its default (triggers unset).
  void Reset(const AnimatorControllerData& data);
  // -1 when there is no such parameter.
  int Find(std::string_view name) const;
  int Count() const { return static_cast<int>(types_.size()); }
  AnimatorParameterType Type(int i) const { return types_[i]; }

  float GetFloat(int i) const { return values_[i].f; }
  int GetInt(int i) const { return values_[i].i; }
  bool GetBool(int i) const { return values_[i].b; }
  void SetFloat(int i, float v) { values_[i].f = v; }
  void SetInt(int i, int v) { values_[i].i = v; }
  void SetBool(int i, bool v) { values_[i].b = v; }

  // Every condition of the transition holds.
  bool Holds(const TransitionData& transition) const;
  // The transition fired: the triggers it tested are reset at the end of the step.
  void Consume(const TransitionData& transition);
  void ResetConsumed();

 private:
  struct Slot {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  bool Holds(const TransitionConditionData& c) const;

  std::vector<AnimatorParameterType> types_;
  std::vector<Slot> values_;
  std::vector<int> consumed_;
  std::unordered_map<std::string, int, Hash, std::equal_to<>> index_;
};

// Inline: every layer tests its transitions' conditions every step.
inline bool AnimatorParameters::Holds(const TransitionConditionData& c) const {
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

inline bool AnimatorParameters::Holds(const TransitionData& transition) const {
  for (const TransitionConditionData& c : transition.conditions)
    if (!Holds(c)) return false;
  return true;
}

}  // namespace eng
