/*
 * Reads an animator controller from JSON and turns the names by which its parts refer to each
 * other into indices. FromJson descends through the layer, state and transition readers, with
 * ReadList walking most arrays, and all of them report into one shared Fault. Only a document read
 * without a fault goes on to Resolve, which checks names, ranges and condition modes and fills in
 * the state and parameter indices. Resolve can also be called alone on data that did not come from
 * JSON, and must run again when parameters or states change places.
 */
#include "engine/anim/controller_data.h"

#include <array>
#include <cmath>

#include "engine/anim/anim_json.h"

namespace eng {
namespace {

using anim_json::Fault;
using anim_json::MemberReader;
using anim_json::Pointer;

// ReadEnum casts a name's position straight to the enum, and ResolveTransition indexes the first
// two tables by enum value for its messages, so the entries must stay in the order of the
// enumerators.
constexpr std::array<const char*, 4> kParameterTypes = {"float", "int", "bool", "trigger"};
constexpr std::array<const char*, 6> kModes = {"if", "ifNot", "greater", "less", "equals", "notEqual"};
constexpr std::array<const char*, 5> kInterruptions = {"none", "source", "destination", "sourceThenDestination",
                                                       "destinationThenSource"};

// When nothing is read, `out` keeps the value it had, so an absent member leaves the field's
// default in place. An unknown name is a fault that lists the accepted ones.
template <class E, std::size_t N>
bool ReadEnum(MemberReader& r, std::string_view key, const std::array<const char*, N>& names, E& out) {
  std::string text;
  if (!r.Read(key, text)) return false;
  for (std::size_t i = 0; i < N; ++i)
    if (text == names[i]) {
      out = static_cast<E>(i);
      return true;
    }
  std::string list;
  for (const char* n : names) list += (list.empty() ? "" : ", ") + std::string(n);
  return r.Fail(r.At(key), "\"" + text + "\" is not one of " + list);
}

bool ReadParameter(const nlohmann::json& j, const Pointer& at, AnimatorParameterData& p, Fault& error) {
  MemberReader r(j, at, error);
  r.Read("name", p.name, true);
  ReadEnum(r, "type", kParameterTypes, p.type);
  // The type must be known before "default" is looked at, because the switch below picks the field
  // to read by it.
  if (!r.Require("type")) return false;
  if (const nlohmann::json* d = r.Find("default")) {
    switch (p.type) {
      case AnimatorParameterType::Float: r.ReadValue(*d, r.At("default"), p.default_float); break;
      case AnimatorParameterType::Int: r.ReadValue(*d, r.At("default"), p.default_int); break;
      case AnimatorParameterType::Bool: r.ReadValue(*d, r.At("default"), p.default_bool); break;
      case AnimatorParameterType::Trigger: r.Fail(r.At("default"), "a trigger has no default"); break;
    }
  }
  return r.Finish();
}

bool ReadCondition(const nlohmann::json& j, const Pointer& at, TransitionConditionData& c, Fault& error) {
  MemberReader r(j, at, error);
  r.Read("parameter", c.parameter, true);
  // A missing mode is refused here, since ReadEnum would quietly leave the initial one standing.
  if (!r.Require("mode")) return false;
  ReadEnum(r, "mode", kModes, c.mode);
  r.Read("threshold", c.threshold);
  return r.Finish();
}

bool ReadTransition(const nlohmann::json& j, const Pointer& at, TransitionData& t, bool any_state, Fault& error) {
  MemberReader r(j, at, error);
  r.Read("to", t.destination, true);
  if (const nlohmann::json* list = r.FindArray("conditions"))
    for (std::size_t i = 0; i < list->size() && r.Ok(); ++i) {
      TransitionConditionData c;
      if (ReadCondition((*list)[i], r.At("conditions") / i, c, error)) t.conditions.push_back(std::move(c));
    }
  // The presence of the member is what gives a transition an exit time, so an "exitTime" of 0
  // still counts as one.
  t.has_exit_time = r.Read("exitTime", t.exit_time);
  if (t.has_exit_time && any_state) return r.Fail(r.At("exitTime"), "an any-state transition has no exit time");
  r.Read("duration", t.duration);
  r.Read("fixedDuration", t.fixed_duration);
  r.Read("offset", t.offset);
  ReadEnum(r, "interruption", kInterruptions, t.interruption);
  // A state's own transition never reads this member, and its field keeps the initial value.
  if (any_state)
    r.Read("canTransitionToSelf", t.can_transition_to_self);
  return r.Finish();
}

// Appends one T per array element, each read into a fresh item, and stops at the first fault; an
// item that fails is not added. The element's index is part of its pointer, so the second entry of
// "states" is reported under index 1. An absent list leaves `out` as it was.
template <class T, class F>
void ReadList(MemberReader& r, std::string_view key, std::vector<T>& out, F read) {
  const nlohmann::json* list = r.FindArray(key);
  if (!list) return;
  for (std::size_t i = 0; i < list->size() && r.Ok(); ++i) {
    T item;
    if (read((*list)[i], r.At(key) / i, item)) out.push_back(std::move(item));
  }
}

bool ReadState(const nlohmann::json& j, const Pointer& at, AnimatorStateData& s, Fault& error) {
  MemberReader r(j, at, error);
  r.Read("name", s.name, true);
  r.Read("clip", s.clip);
  r.Read("speed", s.speed);
  // Read into a local and assigned only on success, so s.loop keeps its initial value when content
  // says nothing about looping.
  bool loop = false;
  if (r.Read("loop", loop)) s.loop = loop;
  r.Read("length", s.length);
  ReadList(r, "transitions", s.transitions, [&](const nlohmann::json& e, const Pointer& p, TransitionData& t) {
    return ReadTransition(e, p, t, false, error);
  });
  ReadList(r, "behaviours", s.behaviours, [&](const nlohmann::json& e, const Pointer& p, StateBehaviourData& b) {
    MemberReader br(e, p, error);
    br.Read("type", b.type, true);
    if (const nlohmann::json* params = br.Find("params")) {
      // Only the outer shape is checked here; the members are kept as they stand, without regard
      // to the behaviour's type.
      if (!params->is_object()) return br.Fail(br.At("params"), "expected an object");
      b.params = *params;
    }
    return br.Finish();
  });
  return r.Finish();
}

bool ReadLayer(const nlohmann::json& j, const Pointer& at, AnimatorLayerData& l, Fault& error) {
  MemberReader r(j, at, error);
  r.Read("name", l.name, true);
  r.Read("weight", l.weight);
  r.Read("defaultState", l.default_state);
  ReadList(r, "states", l.states, [&](const nlohmann::json& e, const Pointer& p, AnimatorStateData& s) {
    return ReadState(e, p, s, error);
  });
  ReadList(r, "anyState", l.any_state_transitions, [&](const nlohmann::json& e, const Pointer& p, TransitionData& t) {
    return ReadTransition(e, p, t, true, error);
  });
  return r.Finish();
}

// Keeps each mode to the value slot that AnimatorParameters::Holds reads for it. Equals and
// NotEqual compare the int slot whatever the type, so a float parameter allowed through would be
// tested on a number that SetFloat never touches. If and IfNot read the bool slot, which is why an
// int parameter refuses them.
bool ModeFits(ConditionMode mode, AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float: return mode == ConditionMode::Greater || mode == ConditionMode::Less;
    case AnimatorParameterType::Int: return mode != ConditionMode::If && mode != ConditionMode::IfNot;
    case AnimatorParameterType::Bool: return mode == ConditionMode::If || mode == ConditionMode::IfNot;
    case AnimatorParameterType::Trigger: return mode == ConditionMode::If;
  }
  return false;
}

// `at()` gives the transition's pointer: it is made only for a fault.
template <class At>
bool ResolveTransition(const AnimatorControllerData& data, const AnimatorLayerData& layer, TransitionData& t,
                       const At& at, Fault& error) {
  // Destinations are looked up in the transition's own layer only, so a transition cannot lead
  // into another layer.
  t.destination_index = FindState(layer, t.destination);
  if (t.destination_index < 0)
    return anim_json::Fail(error, at() / "to", "the layer \"" + layer.name + "\" has no state \"" + t.destination + "\"");
  // Holds is true for an empty condition list, so without an exit time nothing would hold such a
  // transition back.
  if (t.conditions.empty() && !t.has_exit_time)
    return anim_json::Fail(error, at(), "a transition needs a condition or an exit time");
  // The finiteness test also catches NaN, for which `< 0` is false. Zero is allowed.
  if (!std::isfinite(t.duration) || t.duration < 0)
    return anim_json::Fail(error, at() / "duration", "a duration is 0 or more");
  for (std::size_t i = 0; i < t.conditions.size(); ++i) {
    TransitionConditionData& c = t.conditions[i];
    // Holds and Consume index their arrays with this value without a bounds check, so it has to be
    // found before the controller plays.
    c.parameter_index = data.FindParameter(c.parameter);
    if (c.parameter_index < 0)
      return anim_json::Fail(error, at() / "conditions" / i / "parameter", "no parameter named \"" + c.parameter + "\"");
    AnimatorParameterType type = data.parameters[c.parameter_index].type;
    if (!ModeFits(c.mode, type))
      return anim_json::Fail(error, at() / "conditions" / i / "mode",
                             std::string("\"") + kModes[static_cast<int>(c.mode)] + "\" does not fit the " +
                                 kParameterTypes[static_cast<int>(type)] + " parameter \"" + c.parameter + "\"");
    // A threshold of 2.5 is refused because its floor is 2, while -3 equals its own floor and
    // passes. Float parameters take fractions.
    if (type == AnimatorParameterType::Int && c.threshold != std::floor(c.threshold))
      return anim_json::Fail(error, at() / "conditions" / i / "threshold", "an int parameter's threshold is a whole number");
  }
  return true;
}

}  // namespace

// Returns the first match, which Resolve relies on to detect duplicates.
int AnimatorControllerData::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorControllerData::FindLayer(std::string_view name) const {
  for (std::size_t i = 0; i < layers.size(); ++i)
    if (layers[i].name == name) return static_cast<int>(i);
  return -1;
}

// Accepts a state's name alone or prefixed with its layer's. In a layer "Base", "Base.Run" has 8
// characters, more than 4 + 1, and a dot at index 4, so "Run" is tried as well. "Base." has only 5
// and stays whole. The size test comes first because it also keeps the index of the dot within the
// name.
int FindState(const AnimatorLayerData& layer, std::string_view name) {
  std::string_view short_name = name;
  if (name.size() > layer.name.size() + 1 && name.substr(0, layer.name.size()) == layer.name &&
      name[layer.name.size()] == '.')
    short_name = name.substr(layer.name.size() + 1);
  // The whole name is compared too, so a state whose own name contains the prefix is still found;
  // the earliest state that matches either form wins.
  for (std::size_t i = 0; i < layer.states.size(); ++i)
    if (layer.states[i].name == name || layer.states[i].name == short_name) return static_cast<int>(i);
  return -1;
}

std::optional<AnimatorControllerData> AnimatorControllerData::FromJson(const nlohmann::json& json, std::string& error) {
  Fault fault;
  auto data = FromJson(json, fault);
  error = fault.Text();
  return data;
}

std::optional<AnimatorControllerData> AnimatorControllerData::FromJson(const nlohmann::json& json, Fault& error) {
  // Clears whatever an earlier call left in a reused Fault.
  error = Fault();
  AnimatorControllerData data;
  MemberReader r(json, Pointer(), error);
  r.Read("name", data.name);
  ReadList(r, "parameters", data.parameters, [&](const nlohmann::json& e, const Pointer& p, AnimatorParameterData& d) {
    return ReadParameter(e, p, d, error);
  });
  ReadList(r, "layers", data.layers, [&](const nlohmann::json& e, const Pointer& p, AnimatorLayerData& l) {
    return ReadLayer(e, p, l, error);
  });
  // The order matters: Resolve is skipped when reading failed, so it never judges half-read data
  // or replaces the reading fault.
  if (!r.Finish() || !data.Resolve(error)) return std::nullopt;
  return data;
}

bool AnimatorControllerData::Resolve(std::string& error) {
  Fault fault;
  const bool resolved = Resolve(fault);
  error = fault.Text();
  return resolved;
}

// Stops at the first fault, and indices written before it stay written, so data that failed must
// not be played. Calling it again is fine, as the indices are worked out anew from the names.
bool AnimatorControllerData::Resolve(Fault& error) {
  const Pointer root;
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name.empty()) return anim_json::Fail(error, root / "parameters" / i / "name", "is empty");
    // For names "walk", "run", "walk", the lookup at i = 2 returns 0, which exposes the repeat.
    // Layers are checked the same way below.
    if (FindParameter(parameters[i].name) != static_cast<int>(i))
      return anim_json::Fail(error, root / "parameters" / i / "name", "two parameters are named \"" + parameters[i].name + "\"");
  }
  if (layers.empty()) return anim_json::Fail(error, root / "layers", "a controller needs a layer");
  for (std::size_t li = 0; li < layers.size(); ++li) {
    AnimatorLayerData& layer = layers[li];
    const Pointer at = root / "layers" / li;
    if (layer.name.empty()) return anim_json::Fail(error, at / "name", "is empty");
    if (FindLayer(layer.name) != static_cast<int>(li))
      return anim_json::Fail(error, at / "name", "two layers are named \"" + layer.name + "\"");
    if (layer.states.empty()) return anim_json::Fail(error, at / "states", "a layer needs a state");
    if (!std::isfinite(layer.weight) || layer.weight < 0 || layer.weight > 1)
      return anim_json::Fail(error, at / "weight", "a layer weight lies between 0 and 1");
    for (std::size_t si = 0; si < layer.states.size(); ++si) {
      const AnimatorStateData& s = layer.states[si];
      auto sat = [&] { return at / "states" / si; };  // made only for a fault
      if (s.name.empty()) return anim_json::Fail(error, sat() / "name", "is empty");
      // Compares exact names instead of calling FindState, which would also match the form without
      // the layer prefix and so take "Run" and "Base.Run" for the same state.
      for (std::size_t other = 0; other < si; ++other)
        if (layer.states[other].name == s.name)
          return anim_json::Fail(error, sat() / "name", "two states of the layer are named \"" + s.name + "\"");
      // Zero and negative speeds pass; StateTiming::Length has a case for each.
      if (!std::isfinite(s.speed)) return anim_json::Fail(error, sat() / "speed", "is not finite");
      // Written as a negated `>` so that NaN fails as well; infinity is left to the second test.
      if (!(s.length > 0) || !std::isfinite(s.length)) return anim_json::Fail(error, sat() / "length", "a length is above 0");
      for (const StateBehaviourData& b : s.behaviours)
        if (b.type.empty()) return anim_json::Fail(error, sat() / "behaviours", "a behaviour names no type");
    }
    // With no default named, the layer starts in its first state, which exists because an empty
    // state list was refused above.
    layer.default_state_index = 0;
    if (!layer.default_state.empty()) {
      layer.default_state_index = FindState(layer, layer.default_state);
      if (layer.default_state_index < 0)
        return anim_json::Fail(error, at / "defaultState", "the layer has no state \"" + layer.default_state + "\"");
    }
    // Runs after the loop over the states, so a transition may lead to a state listed later and
    // every name it can match has already been checked.
    for (std::size_t si = 0; si < layer.states.size(); ++si)
      for (std::size_t ti = 0; ti < layer.states[si].transitions.size(); ++ti)
        if (!ResolveTransition(*this, layer, layer.states[si].transitions[ti],
                               [&] { return at / "states" / si / "transitions" / ti; }, error))
          return false;
    for (std::size_t ti = 0; ti < layer.any_state_transitions.size(); ++ti)
      if (!ResolveTransition(*this, layer, layer.any_state_transitions[ti], [&] { return at / "anyState" / ti; }, error))
        return false;
  }
  return true;
}

}  // namespace eng
