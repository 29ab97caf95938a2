/*
 * Models a sound source by arithmetic on the audio clock. The voice is a start time and a one-shot
 * an end time; whether something plays, and how far it has got, is worked out from the current
 * time on each query, so no per-frame update is needed. Pausing stores the moment of the hold, and
 * resuming shifts the stored times by its length. Plays, stops, pauses, resumes and volume changes
 * are also sent to AudioSystem as records.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/check.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"

namespace eng {

void AudioSource::Describe(TypeBuilder<AudioSource>& b) {
  b.Field("loop", &AudioSource::loop_)
      .Field("volume", &AudioSource::volume_)
      .Field("playOnAwake", &AudioSource::play_on_awake_)
      .Field("spatialBlend", &AudioSource::spatial_blend_)
      .Field("rolloffMode", &AudioSource::rolloff_)
      .Field("minDistance", &AudioSource::min_distance_)
      .Field("maxDistance", &AudioSource::max_distance_);
  // Play is overloaded, so the cast picks the form without arguments.
  b.Method("Play", static_cast<void (AudioSource::*)()>(&AudioSource::Play))
      .Method("Stop", &AudioSource::Stop)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause);
}

double AudioSource::Now() const { return AudioSystem::Of(GetRuntime()).Now(); }

void AudioSource::Record(SoundEvent event, const std::string& clip, float volume, float delay,
                         const SoundLabel& label) const {
  SoundRecord r;
  r.event = event;
  r.clip = clip;
  r.key = label.key;
  r.id = label.id;
  r.loop = event == SoundEvent::Play && loop_;
  r.volume = volume;
  r.delay = delay;
  r.source = InstanceId();
  AudioSystem::Of(GetRuntime()).Record(std::move(r));
}

bool AudioSource::VoicePlaying(double now) const {
  if (!voice_on_) return false;
  const AudioClip* clip = clip_.Get();
  if (!clip) return false;  // unloaded under it
  // A delayed voice starts in the future, so the difference is negative and it already counts as
  // playing. A voice that has run out leaves voice_on_ set; this comparison is what ends it.
  return loop_ || now - voice_start_ < clip->Length();
}

float AudioSource::VoicePosition(double now) const {
  const AudioClip* clip = clip_.Get();
  if (!clip || clip->Length() <= 0) return 0;
  double into = now - voice_start_;
  if (into <= 0) return 0;
  if (loop_) return static_cast<float>(std::fmod(into, static_cast<double>(clip->Length())));
  return static_cast<float>(std::min(into, static_cast<double>(clip->Length())));
}

bool AudioSource::IsPlaying() const {
  if (paused_) return false;
  double now = Now();
  if (VoicePlaying(now)) return true;
  return std::any_of(one_shots_.begin(), one_shots_.end(), [now](const OneShot& s) { return now < s.end; });
}

float AudioSource::Time() const {
  // While paused, time stands still at paused_at_; the other methods use the same rule.
  double now = paused_ ? paused_at_ : Now();
  return VoicePlaying(now) ? VoicePosition(now) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
  const AudioClip* clip = clip_.Get();
  double now = paused_ ? paused_at_ : Now();
  if (!clip || !VoicePlaying(now)) return;
  // Seeking moves the start, not a position: at clock 20, seeking to 3 sets the start to 17.
  voice_start_ = now - std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(clip->Length()));
}

void AudioSource::SetClip(AudioClip* clip) {
  if (clip_ == clip) return;
  // A voice that already ran out is not reported as stopped.
  if (voice_on_ && (paused_ || VoicePlaying(Now()))) {
    const AudioClip* old = clip_.Get();
    Record(SoundEvent::Stop, old ? old->GetName() : std::string(), volume_, 0, voice_label_);
  }
  voice_on_ = false;
  clip_ = Ref<AudioClip>(clip);
}

void AudioSource::SetLoop(bool loop) {
  if (loop == loop_) return;
  double now = paused_ ? paused_at_ : Now();
  // For a 2 second clip started at 10 and now at 15, the position is 1, so the start becomes 14
  // and the voice ends at 16. Without this it would end at once, 5 being past the length.
  if (!loop && VoicePlaying(now)) voice_start_ = now - VoicePosition(now);  // finish this pass
  loop_ = loop;
}

void AudioSource::SetVolume(float volume) {
  // NaN is caught first because clamp would let it through.
  volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  if (volume == volume_) return;
  volume_ = volume;
  const AudioClip* clip = clip_.Get();
  Record(SoundEvent::Volume, clip ? clip->GetName() : std::string(), volume_, 0, {});
}

bool AudioSource::CanPlay(const char* what) const {
  return Check(IsActiveAndEnabled(),
               std::string("AudioSource on ") + GetName() + ": cannot " + what + " while disabled or inactive",
               LogLevel::Warning);
}

void AudioSource::StartVoice(double start, float delay, const SoundLabel& label) {
  paused_ = false;
  voice_on_ = true;
  voice_start_ = start;
  voice_label_ = label;
  Record(SoundEvent::Play, clip_->GetName(), volume_, delay, label);
}

void AudioSource::Play() { Play(SoundLabel{}); }

void AudioSource::Play(const SoundLabel& label) {
  if (paused_) {
    UnPause();
    return;
  }
  if (!CanPlay("play")) return;
  if (!Check(clip_.Alive(), "AudioSource on " + GetName() + ": nothing to play (no clip)", LogLevel::Warning)) return;
  StartVoice(Now(), 0, label);
}

void AudioSource::PlayDelayed(float delay, const SoundLabel& label) {
  if (!CanPlay("play")) return;
  if (!Check(clip_.Alive(), "AudioSource on " + GetName() + ": nothing to play (no clip)", LogLevel::Warning)) return;
  if (std::isnan(delay) || delay < 0) delay = 0;
  double now = Now();
  if (paused_) {  // a new play replaces the held one; one-shots go on from here
    // StartVoice clears the pause without shifting anything, so the one-shots must be moved by the
    // held time beforehand.
    for (OneShot& s : one_shots_) s.end += now - paused_at_;
  }
  StartVoice(now + delay, delay, label);
}

void AudioSource::PlayOneShot(AudioClip* clip, float volume_scale, const SoundLabel& label) {
  if (!CanPlay("play a one-shot")) return;
  if (!Check(clip != nullptr, "AudioSource on " + GetName() + ": PlayOneShot without a clip", LogLevel::Warning))
    return;
  // On a paused source the end is counted from the hold: paused at 10, a 2 second clip ends at 12,
  // and resuming at 20 shifts that to 22, its full length.
  double now = paused_ ? paused_at_ : Now();
  // Finished one-shots are dropped here, which keeps the list from growing with each shot.
  std::erase_if(one_shots_, [now](const OneShot& s) { return s.end <= now; });
  one_shots_.push_back({now + clip->Length()});
  Record(SoundEvent::PlayOneShot, clip->GetName(), volume_ * volume_scale, 0, label);
}

void AudioSource::Stop() {
  double now = paused_ ? paused_at_ : Now();
  bool voice = VoicePlaying(now);
  bool shots = std::any_of(one_shots_.begin(), one_shots_.end(), [now](const OneShot& s) { return now < s.end; });
  // Stopping an idle source records nothing; when just one-shots were running, the stop carries an
  // empty label.
  if (voice || shots) {
    const AudioClip* clip = clip_.Get();
    Record(SoundEvent::Stop, clip ? clip->GetName() : std::string(), volume_, 0, voice ? voice_label_ : SoundLabel{});
  }
  voice_on_ = false;
  one_shots_.clear();
  paused_ = false;
}

void AudioSource::Pause() {
  if (paused_ || !IsPlaying()) return;
  paused_ = true;
  paused_at_ = Now();
  const AudioClip* clip = clip_.Get();
  Record(SoundEvent::Pause, clip ? clip->GetName() : std::string(), volume_, 0, voice_label_);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  // Start and ends move by the same amount, so each sound goes on from where it was held.
  double held = Now() - paused_at_;
  voice_start_ += held;
  for (OneShot& s : one_shots_) s.end += held;
  paused_ = false;
  const AudioClip* clip = clip_.Get();
  Record(SoundEvent::Resume, clip ? clip->GetName() : std::string(), volume_, 0, voice_label_);
}

void AudioSource::OnEnable() {
  // The clip is tested first so that a source without one enables silently instead of logging
  // Play's warning.
  if (play_on_awake_ && clip_.Alive()) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace eng
