#pragma once
// A sound source on an object: one clip voice (play, play delayed, pause, resume, stop,
// loop, time) plus overlapping one-shots. It keeps time on the audio clock (real seconds,
// see audio_system.h) and records what it is asked to do; nothing is heard.
//
// A source counts as playing from the moment a play is asked for (a delayed one
// included) until its clip's length has passed or it is stopped; a looping voice plays
// until stopped; a paused source is not playing. A source that is disabled or whose object
// is deactivated stops, and cannot be played until it is active and enabled again.

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_recorder.h"
#include "engine/core/component.h"

namespace eng {

enum class AudioRolloff { Logarithmic = 0, Linear = 1, Custom = 2 };

class AudioSource : public Component {
  ENG_COMPONENT(AudioSource, Component)
 public:
  static void Describe(TypeBuilder<AudioSource>& b);

  AudioClip* Clip() const { return clip_.Get(); }
  // A different clip stops the clip voice (one-shots go on); nullptr clears it.
  void SetClip(AudioClip* clip);
  bool Loop() const { return loop_; }
  // Switching looping off lets the current pass finish.
  void SetLoop(bool loop);
  float Volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to 0..1; a change is recorded
  bool PlayOnAwake() const { return play_on_awake_; }
  void SetPlayOnAwake(bool play) { play_on_awake_ = play; }

  // Plays the clip from its start; on a paused source it resumes instead.
  void Play();
  void Play(const SoundLabel& label);
  // Plays the clip from its start after `delay` seconds (playing from now on).
  void PlayDelayed(float delay, const SoundLabel& label = {});
  // Plays `clip` once over whatever plays, at the source volume times `volume_scale`.
  void PlayOneShot(AudioClip* clip, float volume_scale = 1, const SoundLabel& label = {});
  // Ends the clip voice and every one-shot.
  void Stop();
  // Holds everything where it is (nothing happens when nothing plays).
  void Pause();
  // Continues a paused source from where it was held.
  void UnPause();

  bool IsPlaying() const;
  bool IsPaused() const { return paused_; }
  // Seconds into the clip voice (0 while a delay runs, when stopped or ended).
  float Time() const;
  // Moves the playing or paused clip voice to `seconds` (clamped to the clip).
  void SetTime(float seconds);

  // 3D settings, kept as given (the model does not attenuate).
  float SpatialBlend() const { return spatial_blend_; }
  void SetSpatialBlend(float blend) { spatial_blend_ = blend; }
  AudioRolloff RolloffMode() const { return rolloff_; }
  void SetRolloffMode(AudioRolloff mode) { rolloff_ = mode; }
  float MinDistance() const { return min_distance_; }
  void SetMinDistance(float d) { min_distance_ = d; }
  float MaxDistance() const { return max_distance_; }
  void SetMaxDistance(float d) { max_distance_ = d; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct OneShot {
    double end;  // audio clock
  };
  double Now() const;
  bool VoicePlaying(double now) const;
  float VoicePosition(double now) const;
  bool CanPlay(const char* what) const;
  void StartVoice(double start, float delay, const SoundLabel& label);
  void Record(SoundEvent event, const std::string& clip, float volume, float delay, const SoundLabel& label) const;

  Ref<AudioClip> clip_;
  bool loop_ = false;
  float volume_ = 1;
  bool play_on_awake_ = true;
  float spatial_blend_ = 0;
  AudioRolloff rolloff_ = AudioRolloff::Logarithmic;
  float min_distance_ = 1;
  float max_distance_ = 500;

  bool voice_on_ = false;  // a play was asked for and not stopped
  double voice_start_ = 0;  // audio clock at the clip's position 0
  SoundLabel voice_label_;
  std::vector<OneShot> one_shots_;
  bool paused_ = false;
  double paused_at_ = 0;
};

}  // namespace eng
