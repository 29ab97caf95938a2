#pragma once
// The state-machine animator: plays the states of a controller's layers, driven by named
// parameters, requests to play or cross-fade states, and the controller's transitions;
// samples the states' clips onto the object tree and calls their clip events and the
// states' behaviours.
//
// Timing (what completions and state watchers count on):
// - Parameters set, and Play or CrossFade asked for, during a frame are read at the next
//   animator step (the animation phase of that frame, if it has not run yet).
// - A step first advances every playing state and the running transition, then starts
//   what is due: the default states at the first step, a requested play or cross-fade,
//   then the first transition whose conditions hold (any-state transitions first, also
//   while a transition runs). What starts at a step starts at its beginning and moves
//   from the next step on.
// - "Current" switches when a transition completes: from the step a transition starts
//   until the step at which its summed deltas reach its duration, the current state is
//   the source (with its own normalised time and length), the next state is the
//   destination and the layer is in transition. At the completing step the destination
//   becomes current and the layer is out of transition. A zero-length transition
//   completes at the step it starts. A transition that is interrupted keeps the source
//   current and changes only the destination.
// - Normalised time grows past 1 while a looping state loops or a non-looping state
//   holds its end. Speed 0 pauses everything (transitions too; conditions are still
//   read). Unknown state and parameter names are accepted silently.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/anim/animator_layer.h"
#include "engine/anim/animator_parameters.h"
#include "engine/anim/animator_state_info.h"
#include "engine/anim/property_bindings.h"
#include "engine/anim/state_behaviour.h"
#include "engine/core/component.h"
#include "engine/res/asset.h"

namespace eng {

class Animator : public Component {
  ENG_COMPONENT(Animator, Component)
 public:
  // Content: "controller": a controller's resource path (or null).
  static void Describe(TypeBuilder<Animator>& b);

  // Starts over with the controller: parameters at their defaults, every layer at its
  // default state (entered at the next step), the states' behaviours made anew. The
  // properties the previous controller drove go back to the values they had before it.
  void SetController(Ref<AnimatorController> controller);
  AnimatorController* Controller() const { return controller_.Get(); }
  // SetController with the same controller (objects added since are found too).
  void Rebind();

  // --- parameters (a name of another kind logs a warning and changes nothing) ---
  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int value);
  void SetBool(std::string_view name, bool value);
  // Set until a transition that tests it fires.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  float GetFloat(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  bool GetBool(std::string_view name) const;  // bools and triggers
  bool HasParameter(std::string_view name) const;

  // --- states (layer -1: the first layer that has the state) ---
  // From `normalized_time`; without one, a state that already plays goes on.
  void Play(std::string_view state, int layer = -1, std::optional<float> normalized_time = std::nullopt);
  // A transition to the state lasting `normalized_duration` of the current state's
  // length, the destination starting at `normalized_offset`.
  void CrossFade(std::string_view state, float normalized_duration, int layer = -1, float normalized_offset = 0);
  void CrossFadeInFixedTime(std::string_view state, float seconds, int layer = -1, float normalized_offset = 0);
  bool HasState(int layer, std::string_view state) const;

  // 0 pauses, 1 plays at normal speed.
  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }

  int LayerCount() const;
  std::string LayerName(int layer) const;
  int LayerIndex(std::string_view name) const;  // -1 when none
  float LayerWeight(int layer) const;
  // Ignored for the base layer, which always weighs 1.
  void SetLayerWeight(int layer, float weight);

  // A layer index out of range logs a warning and gives empty info.
  AnimatorStateInfo CurrentStateInfo(int layer) const;
  // Empty when the layer is not in transition.
  AnimatorStateInfo NextStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  AnimatorTransitionInfo TransitionInfo(int layer) const;
  // How many clips the layer's current state plays (0 or 1).
  int CurrentClipCount(int layer) const;

  // The first behaviour of type T on any state, or nullptr.
  template <class T>
  T* GetBehaviour() const {
    for (const auto& list : behaviours_)
      for (const auto& b : list)
        if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
  }

  // One animator step of `dt` game seconds; the animation system calls it every frame.
  void Step(float dt);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Pending {
    LayerNote note;
    int layer;
  };
  const AnimatorController* Live() const;
  const AnimatorController* LiveLayer(int layer) const;
  int ParameterOfType(std::string_view name, AnimatorParameterType type, const char* setter) const;
  void Bind(const AnimatorController& c);
  void Sample(const AnimatorController& c);
  void Dispatch(const AnimatorController& c);
  AnimatorStateInfo Info(const AnimatorController& c, int layer, int state, float normalized_time) const;
  void Request(std::string_view state, int layer, const std::function<void(AnimatorLayer&, int)>& request);

  AssetRef<AnimatorController> controller_;
  unsigned serial_ = 0;  // bumped by SetController, so a dispatch notices it
  AnimatorParameters params_;
  std::vector<AnimatorLayer> layers_;
  std::vector<float> layer_weights_;
  float speed_ = 1;
  bool bound_ = false;
  PropertyBindings bindings_;
  std::vector<Ref<AnimationClip>> clips_;  // per state (all layers), as bound
  std::vector<std::vector<int>> slots_;    // per state: the binding of each curve
  std::vector<std::vector<std::unique_ptr<StateBehaviour>>> behaviours_;  // per state
  PoseBlend blend_;
  std::vector<float> values_;
  std::vector<char> written_;
  std::vector<LayerNote> notes_;
  std::vector<Pending> pending_;
  std::vector<int> events_;
  int dispatch_depth_ = 0;
  std::vector<std::unique_ptr<StateBehaviour>> retired_;
};

}  // namespace eng
