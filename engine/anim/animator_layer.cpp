/*
 * Advances one layer's current state and, during a transition, the next one, and decides when to
 * change state. Step moves time first, then applies the stored request, then evaluates
 * transitions, so whatever starts in a step begins at its starting time and moves from the
 * following step on. The layer calls no handlers itself: it appends notes for enter, exit, update
 * and event ranges, in the order they are to be delivered. Timings are cached per state and must
 * be refreshed when the controller's clips change.
 */
#include "engine/anim/animator_layer.h"

#include <cmath>

namespace eng {

void AnimatorLayer::Reset(const AnimatorController& controller, int layer) {
  layer_ = layer;
  default_state_ = controller.Layer(layer).default_state_index;
  RefreshTimings(controller);
  current_ = StatePlayback{};
  current_.state = default_state_;
  next_ = StatePlayback{};
  started_ = in_transition_ = from_any_ = false;
  elapsed_ = duration_ = 0;
  request_.reset();
  step_ = 0;
}

void AnimatorLayer::RefreshTimings(const AnimatorController& controller) {
  const int count = static_cast<int>(controller.Layer(layer_).states.size());
  timings_.resize(count);
  has_events_.resize(count);
  for (int s = 0; s < count; ++s) {
    timings_[s] = controller.Timing(layer_, s);
    const AnimationClip* clip = controller.StateClip(layer_, s);
    has_events_[s] = clip && !clip->Data().events.empty();
  }
}

void AnimatorLayer::RequestPlay(int state, std::optional<float> normalized_time) {
  Request r;
  r.state = state;
  r.time = normalized_time;
  // There is one slot, so the latest Play or cross-fade before a step replaces any earlier one.
  request_ = r;
}

void AnimatorLayer::RequestCrossFade(int state, float duration, bool fixed_duration, float offset) {
  Request r;
  r.cross_fade = true;
  r.state = state;
  r.duration = duration < 0 ? 0 : duration;
  r.fixed = fixed_duration;
  r.offset = offset;
  request_ = r;
}

float AnimatorLayer::TransitionProgress() const {
  if (!in_transition_ || duration_ <= 0) return 0;
  float p = elapsed_ / duration_;
  return p > 1 ? 1 : p;
}

void AnimatorLayer::Note(LayerNote::Kind kind, const StatePlayback& p, std::vector<LayerNote>& notes) const {
  LayerNote n;
  n.kind = kind;
  n.state = p.state;
  n.normalized_time = p.time;
  notes.push_back(n);
}

// The enter note is written before the zero-length Advance, so a state's enter call comes ahead of
// events at its starting time. Setting prev_time equal to time keeps a looping exit time from
// counting as crossed in the step of entry.
void AnimatorLayer::Begin(StatePlayback& p, int state, float time, std::vector<LayerNote>& notes) {
  p = StatePlayback{};
  p.state = state;
  p.time = p.prev_time = time;
  p.event_from = static_cast<double>(time) * timings_[state].clip_length;
  p.entered_step = step_;
  Note(LayerNote::Kind::Enter, p, notes);
  // The events exactly at the starting time belong to this step.
  Advance(p, 0, notes);
}

void AnimatorLayer::Advance(StatePlayback& p, float dt, std::vector<LayerNote>& notes) {
  const StateTiming& t = timings_[p.state];
  p.prev_time = p.time;
  // Normalised time: 0.1 s at speed 1.5 on a clip of 2 s adds 0.1 * 1.5 / 2 = 0.075. A clip
  // without length stands still.
  if (dt != 0 && t.clip_length > 0) p.time += dt * t.speed / t.clip_length;
  if (!has_events_[p.state]) return;
  const double to = static_cast<double>(p.time) * t.clip_length;
  if (to == p.event_from && !p.event_inclusive) return;
  LayerNote n;
  n.kind = LayerNote::Kind::Events;
  n.state = p.state;
  n.normalized_time = p.time;
  n.from = p.event_from;
  n.inclusive = p.event_inclusive;
  n.to = to;
  notes.push_back(n);
  // The next range starts where this one ended and leaves out that point, so an event right on the
  // border fires once.
  p.event_from = to;
  p.event_inclusive = false;
}

void AnimatorLayer::Complete(std::vector<LayerNote>& notes) {
  Note(LayerNote::Kind::Exit, current_, notes);
  current_ = next_;
  next_ = StatePlayback{};
  in_transition_ = from_any_ = false;
  elapsed_ = duration_ = 0;
}

void AnimatorLayer::StartTransition(int state, float seconds, float offset, InterruptionSource interruption,
                                    bool from_any, std::vector<LayerNote>& notes) {
  // An interrupted destination stops playing; the source stays current (it is what the
  // layer is leaving until some transition completes).
  if (in_transition_) Note(LayerNote::Kind::Exit, next_, notes);
  Begin(next_, state, offset, notes);
  in_transition_ = true;
  from_any_ = from_any;
  elapsed_ = 0;
  duration_ = seconds;
  interruption_ = interruption;
  // Written this way so that a NaN duration completes at once too, like zero or a negative one.
  if (!(seconds > 0)) Complete(notes);
}

void AnimatorLayer::Step(float dt, const AnimatorController& controller, AnimatorParameters& params,
                         std::vector<LayerNote>& notes) {
  ++step_;
  const AnimatorLayerData& data = controller.Layer(layer_);
  if (!started_) {
    started_ = true;
    // A play asked for before the first step replaces the default state outright; a
    // cross-fade fades from it.
    if (request_ && !request_->cross_fade)
      current_ = StatePlayback{};
    else
      Begin(current_, default_state_, 0, notes);
  } else {
    Advance(current_, dt, notes);
    if (in_transition_) {
      Advance(next_, dt, notes);
      // The absolute value lets a transition move on to its end even when a negative speed plays
      // the states backwards.
      elapsed_ += std::fabs(dt);
      // Completing before the request and Evaluate lets the new current state's own transitions
      // fire in this very step.
      if (elapsed_ >= duration_) Complete(notes);
    }
  }
  if (request_) {
    Request r = *request_;
    request_.reset();
    Apply(r, notes);
  }
  Evaluate(data, params, notes);
  // A state entered in this step has its enter note and gets no update until the next one.
  if (current_.entered_step != step_) Note(LayerNote::Kind::Update, current_, notes);
  if (in_transition_ && next_.entered_step != step_) Note(LayerNote::Kind::Update, next_, notes);
}

void AnimatorLayer::Apply(const Request& r, std::vector<LayerNote>& notes) {
  if (r.cross_fade) {
    if (in_transition_ && next_.state == r.state) return;  // already heading there
    float seconds = r.fixed ? r.duration : r.duration * timings_[current_.state].Length();
    // With no interruption source, only an any-state transition or another request can replace
    // this cross-fade.
    StartTransition(r.state, seconds, r.offset, InterruptionSource::None, false, notes);
    return;
  }
  // Without a time, a state that is already playing keeps its position: as source it drops the
  // destination, as destination it becomes current at once. Any other case restarts below, where
  // playing the current state at a given time gives an exit and then an enter.
  if (!r.time) {
    if (current_.Valid() && current_.state == r.state) {
      if (in_transition_) {
        Note(LayerNote::Kind::Exit, next_, notes);
        next_ = StatePlayback{};
        in_transition_ = false;
      }
      return;
    }
    if (in_transition_ && next_.state == r.state) {
      Note(LayerNote::Kind::Exit, current_, notes);
      current_ = next_;
      next_ = StatePlayback{};
      in_transition_ = false;
      return;
    }
  }
  if (current_.Valid()) Note(LayerNote::Kind::Exit, current_, notes);
  if (in_transition_) Note(LayerNote::Kind::Exit, next_, notes);
  next_ = StatePlayback{};
  in_transition_ = from_any_ = false;
  Begin(current_, r.state, r.time.value_or(0.0f), notes);
}

void AnimatorLayer::Evaluate(const AnimatorLayerData& data, AnimatorParameters& params, std::vector<LayerNote>& notes) {
  for (const TransitionData& t : data.any_state_transitions) {
    // Without this, a condition that stays true would restart the same transition at every step.
    if (in_transition_ ? t.destination_index == next_.state
                       : (t.destination_index == current_.state && !t.can_transition_to_self))
      continue;
    if (params.Holds(t)) {
      Fire(t, true, params, notes);
      return;
    }
  }
  if (!in_transition_) {
    TryFrom(data.states[current_.state].transitions, current_, params, notes);
    return;
  }
  const StatePlayback source = current_;
  const StatePlayback destination = next_;
  const auto& from_source = data.states[source.state].transitions;
  const auto& from_destination = data.states[destination.state].transitions;
  switch (interruption_) {
    case InterruptionSource::None: return;
    case InterruptionSource::Source: TryFrom(from_source, source, params, notes); return;
    case InterruptionSource::Destination: TryFrom(from_destination, destination, params, notes); return;
    case InterruptionSource::SourceThenDestination:
      if (!TryFrom(from_source, source, params, notes)) TryFrom(from_destination, destination, params, notes);
      return;
    case InterruptionSource::DestinationThenSource:
      if (!TryFrom(from_destination, destination, params, notes)) TryFrom(from_source, source, params, notes);
      return;
  }
}

// List order is priority: the first transition that is due fires and the rest are not looked at.
bool AnimatorLayer::TryFrom(const std::vector<TransitionData>& list, const StatePlayback& from,
                            AnimatorParameters& params, std::vector<LayerNote>& notes) {
  for (const TransitionData& t : list) {
    if (in_transition_ && t.destination_index == next_.state) continue;
    if (ExitReached(t, from) && params.Holds(t)) {
      Fire(t, false, params, notes);
      return true;
    }
  }
  return false;
}

void AnimatorLayer::Fire(const TransitionData& t, bool from_any, AnimatorParameters& params,
                         std::vector<LayerNote>& notes) {
  params.Consume(t);
  // A relative duration is a share of the current state's length, also when interrupting: 0.25 of
  // a 2 s clip at speed 2 is 0.25 * 1 s.
  float seconds = t.fixed_duration ? t.duration : t.duration * timings_[current_.state].Length();
  StartTransition(t.destination_index, seconds, t.offset, t.interruption, from_any, notes);
}

bool AnimatorLayer::ExitReached(const TransitionData& t, const StatePlayback& p) const {
  if (!t.has_exit_time) return true;
  const float e = t.exit_time;
  // A looping state with an exit time inside one pass leaves at that point of whichever
  // pass it crosses this step; otherwise the exit time is a point reached once.
  if (timings_[p.state].loop && e < 1) {
    // Finds the first exit point after prev_time. With exit time 0.75 and a move from 1.7 to 1.8,
    // floor(0.95) + 1 + 0.75 = 1.75 is reached. Starting exactly at 1.75 gives 2.75, so one pass
    // does not count twice.
    if (p.time > p.prev_time) return std::floor(static_cast<double>(p.prev_time) - e) + 1 + e <= p.time;
    // The same for backward play: from 1.8 to 1.7, ceil(1.05) - 1 + 0.75 = 1.75 is crossed.
    if (p.time < p.prev_time) return std::ceil(static_cast<double>(p.prev_time) - e) - 1 + e >= p.time;
    return false;
  }
  // Stays true once passed, so a condition that comes to hold later can still fire the transition.
  return p.time >= e;
}

}  // namespace eng
