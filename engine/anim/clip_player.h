#pragma once
// The named-clip player (the legacy animation component): clips added under names, each
// with a state (time, speed, weight, wrap mode, enabled), played, cross-faded and stopped
// by name, sampled onto the object tree and raising the clips' events.
//
// Play and CrossFade act at once (IsPlaying reads true on return); time moves at each
// animation step by the frame's game delta times the state's speed. A state's time is
// unwrapped seconds (it grows past the length while a clip loops or holds its end). A
// once clip that reaches its end (its start, at a negative speed) is sampled there,
// raises the events up to it and stops: it rests at time 0, not playing. Stop rewinds to
// time 0. A disabled state is frozen (its time kept) and does not count as playing.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/property_bindings.h"
#include "engine/core/component.h"
#include "engine/res/asset.h"

namespace eng {

class ClipPlayer;

class ClipState {
 public:
  const std::string& Name() const { return name_; }
  AnimationClip* Clip() const { return clip_.Get(); }
  // Seconds; setting it moves the playhead without raising the events it jumps over.
  float Time() const { return time_; }
  void SetTime(float seconds);
  float NormalizedTime() const;
  void SetNormalizedTime(float t);
  // The clip's length in seconds (0 once the clip is gone).
  float Length() const;
  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  float Weight() const { return weight_; }
  void SetWeight(float weight) { weight_ = weight; }
  bool Enabled() const { return enabled_; }
  // Disabling freezes the state; enabling lets it play on from where it stands.
  void SetEnabled(bool enabled);
  // Default defers to the player's mode, then the clip's; all Default plays once.
  WrapMode GetWrapMode() const { return wrap_mode_; }
  void SetWrapMode(WrapMode mode) { wrap_mode_ = mode; }

 private:
  friend class ClipPlayer;
  std::string name_;
  AssetRef<AnimationClip> clip_;
  float time_ = 0;
  float speed_ = 1;
  float weight_ = 1;
  bool enabled_ = false;
  WrapMode wrap_mode_ = WrapMode::Default;
  float fade_target_ = 1;
  float fade_rate_ = 0;  // weight per second; 0: not fading
  bool stop_when_faded_ = false;
  double event_from_ = 0;
  bool event_inclusive_ = true;
  std::vector<int> slots_;
  bool slots_bound_ = false;
};

class ClipPlayer : public Component {
  ENG_COMPONENT(ClipPlayer, Component)
 public:
  // Content: "clip" (the default clip) and "clips" (each under its own name), resource
  // paths of clips; the default clip joins the states when no state holds it.
  static void Describe(TypeBuilder<ClipPlayer>& b);

  // The default clip (what Play() plays).
  AnimationClip* Clip() const { return clip_.Get(); }
  void SetClip(Ref<AnimationClip> clip) { clip_ = clip.Get(); }
  // Adds a state for the clip under `name` (empty: the clip's name); a state of that
  // name is replaced. nullptr (and an error) without a clip.
  ClipState* AddClip(Ref<AnimationClip> clip, std::string name = {});
  bool RemoveClip(std::string_view name);
  int ClipCount() const { return static_cast<int>(states_.size()); }
  // nullptr when there is none of that name. Valid within the call that got it.
  ClipState* State(std::string_view name) const;
  // In the order they were added.
  const std::vector<std::unique_ptr<ClipState>>& States() const { return states_; }

  // The default clip's state; false (and a warning) when the player has none.
  bool Play();
  // Plays the state alone at full weight, from where it stands; the others stop. False
  // (and a warning naming the clip) when there is no such state.
  bool Play(std::string_view name);
  // Fades the state in over `fade_length` seconds and every other playing state out (they
  // stop when faded out).
  bool CrossFade(std::string_view name, float fade_length = 0.3f);
  void Stop();
  void Stop(std::string_view name);
  bool IsPlaying() const;
  bool IsPlaying(std::string_view name) const;

  // The player's mode for states left at Default; setting it puts every state to Default.
  WrapMode GetWrapMode() const { return wrap_mode_; }
  void SetWrapMode(WrapMode mode);
  // The default clip starts whenever the player is enabled.
  bool PlayAutomatically() const { return play_automatically_; }
  void SetPlayAutomatically(bool on) { play_automatically_ = on; }

  // Step on real time instead of game time, so the clips play on while the game is paused
  // (covers and pages shown during a paused change).
  bool UnscaledTime() const { return unscaled_time_; }
  void SetUnscaledTime(bool on) { unscaled_time_ = on; }

  // The mode that governs the state now.
  WrapMode EffectiveWrapMode(const ClipState& state) const;

  // One step of `dt` seconds (game or real, see UnscaledTime); the animation system calls it
  // every frame.
  void Step(float dt);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct DueEvent {
    Ref<AnimationClip> clip;
    int event;
  };
  void StopState(ClipState& s);
  void StartState(ClipState& s);
  void Advance(ClipState& s, float dt, std::vector<ClipState*>& ending);
  void Sample();
  void FireDue();

  AssetRef<AnimationClip> clip_;
  std::vector<AssetRef<AnimationClip>> clips_;  // as content names them
  std::vector<std::unique_ptr<ClipState>> states_;
  WrapMode wrap_mode_ = WrapMode::Default;
  bool play_automatically_ = true;
  bool unscaled_time_ = false;
  PropertyBindings bindings_;
  PoseBlend blend_;
  std::vector<float> values_;
  std::vector<char> written_;
  std::vector<ClipState*> ending_;
  std::vector<int> events_;
  std::vector<DueEvent> due_;
};

}  // namespace eng
