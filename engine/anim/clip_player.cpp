/*
 * Plays named clips on one object and blends those that are enabled by weight. OnCreate makes a
 * state for each usable clip; Play, CrossFade and Stop only change the states' flags, weights and
 * fades, and the effect appears at the next Step. A step binds new clips, moves fades and times,
 * writes the blended pose, stops the states that ended, and fires the events met on the way.
 * Events come last because their handlers may change or destroy the player.
 */
#include "engine/anim/clip_player.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_system.h"
#include "engine/anim/clip_events.h"
#include "engine/core/runtime.h"
#include "engine/res/asset_field.h"

namespace eng {
namespace {

// Once and ClampForever both map to Clamp; they differ in Advance, where only Once ends the state.
ClipSpan SpanOf(WrapMode mode) {
  switch (mode) {
    case WrapMode::Loop: return ClipSpan::Loop;
    case WrapMode::PingPong: return ClipSpan::PingPong;
    default: return ClipSpan::Clamp;
  }
}

}  // namespace

// --- ClipState ---

void ClipState::SetTime(float seconds) {
  time_ = seconds;
  event_from_ = seconds;
  // A jump while playing does not fire an event exactly at the new time, and the events jumped
  // over are not swept. For a state that is off, the new time counts as a start, so an event there
  // is still due.
  event_inclusive_ = !enabled_;
}

float ClipState::Length() const {
  const AnimationClip* clip = clip_.Get();
  return clip ? clip->Length() : 0.0f;
}

float ClipState::NormalizedTime() const {
  float length = Length();
  return length > 0 ? time_ / length : 0.0f;
}

void ClipState::SetNormalizedTime(float t) { SetTime(t * Length()); }

void ClipState::SetEnabled(bool enabled) {
  if (enabled && !enabled_) {
    // Play resumes here: events exactly at this time are met by the next step.
    event_from_ = time_;
    event_inclusive_ = true;
  }
  enabled_ = enabled;
}

// --- ClipPlayer ---

void ClipPlayer::Describe(TypeBuilder<ClipPlayer>& b) {
  b.Field("playAutomatically", &ClipPlayer::play_automatically_).Field("wrapMode", &ClipPlayer::wrap_mode_);
  b.Field("clip", &ClipPlayer::clip_).Field("clips", &ClipPlayer::clips_);
  b.Field("unscaledTime", &ClipPlayer::unscaled_time_);
}

// Content only stores the clips; their states are made here, before the first enable
// may play the default clip. A state code added meanwhile keeps its name.
void ClipPlayer::OnCreate() {
  for (const AssetRef<AnimationClip>& clip : clips_) {
    if (!clip) continue;
    const ClipState* same = State(clip->GetName());
    if (!same)
      AddClip(clip.Weak());
    else
      Check(same->Clip() == clip.Get(),
            "ClipPlayer: two clips are named \"" + clip->GetName() + "\"; the one from \"" + clip->Path() +
                "\" is left out",
            LogLevel::Warning, GetName());
  }
  // The default clip need not be in the list. It gets its own state unless its clip is already
  // there or its name is taken.
  if (AnimationClip* clip = clip_.Get()) {
    const bool listed = std::any_of(states_.begin(), states_.end(), [&](const auto& s) { return s->Clip() == clip; });
    if (!listed && !State(clip->GetName())) AddClip(clip_.Weak());
  }
}

ClipState* ClipPlayer::AddClip(Ref<AnimationClip> clip, std::string name) {
  AnimationClip* c = clip.Get();
  if (!Check(c != nullptr, "ClipPlayer.AddClip: no clip (under the name \"" + name + "\")", LogLevel::Error, GetName()))
    return nullptr;
  if (name.empty()) name = c->GetName();
  ClipState* state = State(name);
  if (!state) {
    // States are held by pointer, so a ClipState handed out stays at its address when the vector
    // grows.
    states_.push_back(std::make_unique<ClipState>());
    state = states_.back().get();
    state->name_ = name;
  } else {
    // Adding under a name in use resets that state in place: pointers to it remain valid, but its
    // playback starts over. The name is saved first because the assignment would wipe it.
    const std::string kept = state->name_;
    *state = ClipState{};
    state->name_ = kept;
  }
  state->clip_ = c;
  return state;
}

bool ClipPlayer::RemoveClip(std::string_view name) {
  auto it = std::find_if(states_.begin(), states_.end(), [&](const auto& s) { return s->name_ == name; });
  if (it == states_.end()) return false;
  states_.erase(it);
  return true;
}

ClipState* ClipPlayer::State(std::string_view name) const {
  for (const auto& s : states_)
    if (s->name_ == name) return s.get();
  return nullptr;
}

bool ClipPlayer::Play() {
  const AnimationClip* clip = clip_.Get();
  if (!Check(clip != nullptr, "ClipPlayer.Play: there is no default clip", LogLevel::Warning, GetName())) return false;
  // Searches by clip, not by name, because the default clip may have been added under another
  // name.
  for (const auto& s : states_)
    if (s->clip_.Get() == clip) return Play(s->name_);
  Check(false, "ClipPlayer.Play: the default clip \"" + clip->GetName() + "\" is not among the player's clips",
        LogLevel::Warning, GetName());
  return false;
}

bool ClipPlayer::Play(std::string_view name) {
  ClipState* state = State(name);
  if (!Check(state != nullptr, "ClipPlayer.Play: no clip named \"" + std::string(name) + "\"", LogLevel::Warning,
             GetName()))
    return false;
  // The other states stop at once, without a fade. The chosen one is not rewound: if it is already
  // playing it goes on from its time, at full weight and with any fade cancelled.
  for (const auto& s : states_)
    if (s.get() != state && s->enabled_) StopState(*s);
  state->SetEnabled(true);
  state->weight_ = 1;
  state->fade_rate_ = 0;
  state->stop_when_faded_ = false;
  return true;
}

bool ClipPlayer::CrossFade(std::string_view name, float fade_length) {
  // The negated test also sends NaN to Play, as well as zero and negative lengths, so the division
  // below has a positive divisor.
  if (!(fade_length > 0)) return Play(name);
  ClipState* state = State(name);
  if (!Check(state != nullptr, "ClipPlayer.CrossFade: no clip named \"" + std::string(name) + "\"",
             LogLevel::Warning, GetName()))
    return false;
  // Weight change per second: a fade of 0.25 s gives 4, so a step of 0.1 s moves a weight by 0.4.
  const float rate = 1.0f / fade_length;
  for (const auto& s : states_) {
    if (s.get() == state || !s->enabled_) continue;
    s->fade_target_ = 0;
    s->fade_rate_ = rate;
    s->stop_when_faded_ = true;
  }
  // A state that already plays, perhaps while fading out, rises from its present weight to avoid a
  // jump. Only one that was off starts at 0.
  if (!state->enabled_) {
    state->weight_ = 0;
    state->SetEnabled(true);
  }
  state->fade_target_ = 1;
  state->fade_rate_ = rate;
  state->stop_when_faded_ = false;
  return true;
}

// Stopping rewinds to 0 and makes events at 0 due again, whereas SetEnabled(false) keeps the time.
// The weight is left alone because Play and CrossFade set it when they start a stopped state.
void ClipPlayer::StopState(ClipState& s) {
  s.enabled_ = false;
  s.time_ = 0;
  s.fade_rate_ = 0;
  s.stop_when_faded_ = false;
  s.event_from_ = 0;
  s.event_inclusive_ = true;
}

void ClipPlayer::Stop() {
  for (const auto& s : states_) StopState(*s);
}

void ClipPlayer::Stop(std::string_view name) {
  if (ClipState* s = State(name)) StopState(*s);
}

bool ClipPlayer::IsPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled_; });
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
  const ClipState* s = State(name);
  return s && s->enabled_;
}

void ClipPlayer::SetWrapMode(WrapMode mode) {
  wrap_mode_ = mode;
  // Clears the states' own modes, which would otherwise take precedence over the player's in
  // EffectiveWrapMode.
  for (const auto& s : states_) s->wrap_mode_ = WrapMode::Default;
}

WrapMode ClipPlayer::EffectiveWrapMode(const ClipState& state) const {
  if (state.wrap_mode_ != WrapMode::Default) return state.wrap_mode_;
  if (wrap_mode_ != WrapMode::Default) return wrap_mode_;
  const AnimationClip* clip = state.clip_.Get();
  if (clip && clip->GetWrapMode() != WrapMode::Default) return clip->GetWrapMode();
  return WrapMode::Once;
}

void ClipPlayer::OnEnable() {
  GetRuntime().Service<AnimationSystem>().Add(this);
  if (play_automatically_ && clip_.Get()) Play();
}

void ClipPlayer::OnDisable() {
  // Find may return null, so disabling works even when the animation system is not there.
  if (auto* system = GetRuntime().GetServices().Find<AnimationSystem>()) system->Remove(this);
}

void ClipPlayer::Step(float dt) {
  bool added = false;
  for (const auto& s : states_)
    if (!s->slots_bound_) {
      s->slots_bound_ = true;
      if (const AnimationClip* clip = s->clip_.Get()) s->slots_ = bindings_.AddClip(clip->Data());
      added = true;
    }
  if (added) {
    bindings_.Resolve(GetObject(), GetRuntime().Service<AnimationSystem>().MaterialAccess(), "ClipPlayer");
    blend_.Reset(bindings_.Count());
  }
  ending_.clear();
  for (const auto& s : states_) {
    if (!s->enabled_) continue;
    if (s->fade_rate_ > 0) {
      const float step = s->fade_rate_ * std::fabs(dt);
      // When the rest of the fade fits in this step the weight lands exactly on its target, so it
      // cannot overshoot and swing around it: at 0.9 with a step of 0.4 it becomes 1. A finished
      // fade-out stops the state before Advance, so it sweeps no events in this step.
      if (std::fabs(s->fade_target_ - s->weight_) <= step) {
        s->weight_ = s->fade_target_;
        s->fade_rate_ = 0;
        if (s->stop_when_faded_) {
          StopState(*s);
          continue;
        }
      } else {
        s->weight_ += s->weight_ < s->fade_target_ ? step : -step;
      }
    }
    Advance(*s, dt, ending_);
  }
  Sample();
  // Sampling must come first: stopping disables and rewinds a state, and its final pose would
  // never be written. No event handler has run since the pointers were gathered, so the states
  // still exist.
  for (ClipState* s : ending_) StopState(*s);
  if (!due_.empty()) FireDue();
}

// Moves one state and queues the events it passed; it neither stops states nor calls handlers,
// since Step is still walking the list.
void ClipPlayer::Advance(ClipState& s, float dt, std::vector<ClipState*>& ending) {
  const AnimationClip* clip = s.clip_.Get();
  if (!clip) {
    ending.push_back(&s);  // its clip is gone: nothing is left to play
    return;
  }
  const float length = clip->Length();
  const WrapMode mode = EffectiveWrapMode(s);
  const float move = dt * s.speed_;
  s.time_ += move;
  // The end depends on the direction of movement, so backward play may start at the full length
  // and a state at speed 0 never ends. With length 2, moving from 1.9 by 0.2 gives 2.1, which is
  // clamped to 2 so that the last pose and an event at 2 are met.
  if (mode == WrapMode::Once && ((move > 0 && s.time_ >= length) || (move < 0 && s.time_ <= 0))) {
    s.time_ = std::clamp(s.time_, 0.0f, length);
    ending.push_back(&s);
  }
  if (clip->Data().events.empty()) return;
  const double to = s.time_;
  if (to == s.event_from_ && !s.event_inclusive_) return;
  events_.clear();
  SweepClipEvents(clip->Data(), SpanOf(mode), s.event_from_, s.event_inclusive_, to, events_);
  for (int e : events_) due_.push_back(DueEvent{s.clip_.Weak(), e});
  // The next sweep starts where this one ended, exclusively, so the same event is not queued
  // again.
  s.event_from_ = to;
  s.event_inclusive_ = false;
}

void ClipPlayer::Sample() {
  if (bindings_.Count() == 0) return;
  // The present values are the base for the blend, and written_ starts at zero so that the fold
  // can mark what the clips drove.
  bindings_.ReadPresent(values_);
  written_.assign(values_.size(), 0);
  for (const auto& s : states_) {
    const AnimationClip* clip = s->clip_.Get();
    if (!s->enabled_ || !clip || s->weight_ <= 0) continue;
    const float time = WrapClipTime(s->time_, clip->Length(), SpanOf(EffectiveWrapMode(*s)));
    blend_.AddClip(clip->Data(), s->slots_, time, s->weight_);
  }
  blend_.FoldLayer(values_, 1, written_);
  bindings_.Write(values_, written_);
}

void ClipPlayer::FireDue() {
  // The queue is moved to a local first: a handler that makes this player step again would
  // otherwise change the vector being walked.
  std::vector<DueEvent> due;
  due.swap(due_);
  Ref<ClipPlayer> self(this);
  for (const DueEvent& d : due) {
    const AnimationClip* clip = d.clip.Get();
    // Checked before each event, because the previous handler may have destroyed the player, and
    // GetObject and due_ must not be touched after that.
    if (!self.Get()) return;
    if (!clip) continue;
    const ClipEvent event = clip->Data().events[d.event];  // a handler may destroy the clip
    const std::string name = clip->GetName();
    FireClipEvent(GetObject(), event, name);
  }
  // If a handler led to new events being queued, due_ is left as it is so that they are not lost.
  if (self.Get() && due_.empty()) {
    due.clear();
    due_.swap(due);  // keeps the capacity for the next step
  }
}

}  // namespace eng
