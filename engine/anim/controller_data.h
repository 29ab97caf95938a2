#pragma once
// Animator controllers as content: parameters, and layers of states with clips, speeds
// and transitions (conditions on parameters, exit time, duration, offset, interruption),
// plus each layer's any-state transitions and the behaviours attached to states.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

namespace anim_json {
struct Fault;
}

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameterData {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float default_float = 0;
  int default_int = 0;
  bool default_bool = false;
};

// If: a bool is true or a trigger is set. IfNot: a bool is false. Greater, Less: floats
// and ints against the threshold. Equals, NotEqual: ints.
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct TransitionConditionData {
  std::string parameter;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
  int parameter_index = -1;  // filled by Resolve
};

// Which transitions may cut into a running transition, besides the any-state ones
// (always checked): those of its source state, of its destination, or of both in order.
enum class InterruptionSource { None, Source, Destination, SourceThenDestination, DestinationThenSource };

struct TransitionData {
  std::string destination;
  std::vector<TransitionConditionData> conditions;
  bool has_exit_time = false;
  float exit_time = 1;        // normalised time of the source state
  float duration = 0;         // a fraction of the source state's length, or seconds
  bool fixed_duration = false;
  float offset = 0;           // the destination's starting normalised time
  InterruptionSource interruption = InterruptionSource::None;
  bool can_transition_to_self = true;  // any-state transitions only
  int destination_index = -1;          // filled by Resolve
};

// A behaviour of a registered type attached to a state, with its content settings.
struct StateBehaviourData {
  std::string type;
  nlohmann::json params = nlohmann::json::object();
};

struct AnimatorStateData {
  std::string name;
  std::string clip;   // the clip asset's content path; empty: no clip
  float speed = 1;
  std::optional<bool> loop;  // unset: the clip's wrap mode decides (loop or ping-pong loop)
  float length = 1;   // seconds, for a state without a clip
  std::vector<TransitionData> transitions;
  std::vector<StateBehaviourData> behaviours;
};

struct AnimatorLayerData {
  std::string name;
  float weight = 1;  // the base layer (index 0) always weighs 1
  std::string default_state;  // empty: the first state
  std::vector<AnimatorStateData> states;
  std::vector<TransitionData> any_state_transitions;
  int default_state_index = 0;  // filled by Resolve
};

struct AnimatorControllerData {
  std::string name;
  std::vector<AnimatorParameterData> parameters;
  std::vector<AnimatorLayerData> layers;

  // {"name", "parameters": [{"name", "type": "float|int|bool|trigger", "default"}],
  //  "layers": [{"name", "weight", "defaultState", "states": [{"name", "clip", "speed",
  //  "loop", "length", "behaviours": [{"type", "params"}], "transitions": [...]}],
  //  "anyState": [...]}]}; a transition is {"to", "conditions": [{"parameter", "mode":
  //  "if|ifNot|greater|less|equals|notEqual", "threshold"}], "exitTime" (present: the
  //  transition waits for it), "duration", "fixedDuration", "offset", "interruption":
  //  "none|source|destination|sourceThenDestination|destinationThenSource",
  //  "canTransitionToSelf"}. Resolves the result; error names the JSON pointer at fault.
  static std::optional<AnimatorControllerData> FromJson(const nlohmann::json& json, std::string& error);
  // The same with the fault's pointer and message apart (for callers that report them).
  static std::optional<AnimatorControllerData> FromJson(const nlohmann::json& json, anim_json::Fault& fault);

  // Checks names (parameters, layers, states of a layer: unique, not empty), destinations,
  // conditions (a known parameter, a mode that fits its type), that each transition waits
  // for a condition or an exit time, and fills the index fields. error names the JSON
  // pointer of the fault (as the content file would have it).
  bool Resolve(std::string& error);
  bool Resolve(anim_json::Fault& fault);

  int FindParameter(std::string_view name) const;
  int FindLayer(std::string_view name) const;
};

// The index of a state of the layer by its short name or by "Layer.State"; -1 if none.
int FindState(const AnimatorLayerData& layer, std::string_view name);

}  // namespace eng
