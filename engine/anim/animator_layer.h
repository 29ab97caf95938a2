#pragma once
// The state machine of one animator layer: which state plays, the transition under way,
// and what one step does to them. Plain data and logic; the animator reads the notes it
// leaves (entries, exits, updates, swept clip time) and acts on them after the step.
//
// A step: (1) every playing state and the running transition advance by the step's
// delta; a transition that has run its duration completes, and its destination becomes
// the current state there; (2) what is due starts: the default state at the first step,
// else a requested play or cross-fade, then the first transition whose conditions hold
// (any-state transitions first). Whatever starts at a step starts at its beginning (the
// state at its starting normalised time, a transition at progress 0) and moves from the
// next step on; a zero-length transition completes at the step it starts.

#include <optional>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/anim/animator_parameters.h"

namespace eng {

struct StatePlayback {
  int state = -1;         // index in the layer; -1: none
  float time = 0;         // normalised, unwrapped
  float prev_time = 0;    // before this step's advance
  double event_from = 0;  // clip seconds where the next sweep of clip events starts
  bool event_inclusive = true;
  unsigned entered_step = 0;
  bool Valid() const { return state >= 0; }
};

struct LayerNote {
  enum class Kind { Enter, Update, Exit, Events };
  Kind kind = Kind::Update;
  int state = -1;
  float normalized_time = 0;
  // Events: the clip seconds swept (see SweepClipEvents).
  double from = 0;
  double to = 0;
  bool inclusive = false;
};

class AnimatorLayer {
 public:
  // At the layer's default state, time 0, not yet entered (that happens at the first step).
  void Reset(const AnimatorController& controller, int layer);
  // Reads the states' timings from the controller's clips again.
  void RefreshTimings(const AnimatorController& controller);

  // Requests for the next step; a later request replaces an earlier one.
  // No time: go on if the state already plays (as the current or the next state).
  void RequestPlay(int state, std::optional<float> normalized_time);
  void RequestCrossFade(int state, float duration, bool fixed_duration, float offset);

  void Step(float dt, const AnimatorController& controller, AnimatorParameters& params, std::vector<LayerNote>& notes);

  int Index() const { return layer_; }
  const StatePlayback& Current() const { return current_; }
  const StatePlayback& Next() const { return next_; }
  bool InTransition() const { return in_transition_; }
  // 0 at the start of the running transition to 1 at its end.
  float TransitionProgress() const;
  float TransitionDuration() const { return duration_; }
  bool TransitionFromAnyState() const { return from_any_; }
  const StateTiming& Timing(int state) const { return timings_[state]; }

 private:
  struct Request {
    bool cross_fade = false;
    int state = -1;
    std::optional<float> time;  // play
    float duration = 0;         // cross-fade
    bool fixed = false;
    float offset = 0;
  };
  void Begin(StatePlayback& p, int state, float time, std::vector<LayerNote>& notes);
  void Advance(StatePlayback& p, float dt, std::vector<LayerNote>& notes);
  void Note(LayerNote::Kind kind, const StatePlayback& p, std::vector<LayerNote>& notes) const;
  void Apply(const Request& r, std::vector<LayerNote>& notes);
  void StartTransition(int state, float seconds, float offset, InterruptionSource interruption, bool from_any,
                       std::vector<LayerNote>& notes);
  void Complete(std::vector<LayerNote>& notes);
  void Evaluate(const AnimatorLayerData& data, AnimatorParameters& params, std::vector<LayerNote>& notes);
  bool TryFrom(const std::vector<TransitionData>& list, const StatePlayback& from, AnimatorParameters& params,
               std::vector<LayerNote>& notes);
  void Fire(const TransitionData& t, bool from_any, AnimatorParameters& params, std::vector<LayerNote>& notes);
  bool ExitReached(const TransitionData& t, const StatePlayback& p) const;

  int layer_ = 0;
  int default_state_ = 0;
  std::vector<StateTiming> timings_;
  std::vector<char> has_events_;
  StatePlayback current_;
  StatePlayback next_;
  bool started_ = false;
  bool in_transition_ = false;
  bool from_any_ = false;
  float elapsed_ = 0;
  float duration_ = 0;
  InterruptionSource interruption_ = InterruptionSource::None;
  std::optional<Request> request_;
  unsigned step_ = 0;
};

}  // namespace eng
