#pragma once
// The audio model of one runtime: the audio clock, the global listener volume and the
// recorder. No sound device is opened; sources only keep time.
//
// The audio clock is the real time since start-up, as a phone's audio runs: a source
// ends when its clip's length has passed whatever the time scale (a click heard during
// a paused preview ends as it would on the device).

#include "engine/audio/audio_recorder.h"

namespace eng {

class AudioListener;
class AudioSource;
class Runtime;

class AudioSystem {
 public:
  explicit AudioSystem(Runtime& rt) : rt_(rt) {}
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The runtime's audio model, made on first use.
  static AudioSystem& Of(Runtime& rt);

  AudioRecorder& Recorder() { return recorder_; }
  // Seconds on the audio clock.
  double Now() const;

  // The volume of everything the listener hears, 0..1 (clamped); changes are recorded.
  float ListenerVolume() const { return listener_volume_; }
  void SetListenerVolume(float volume);
  // The first active and enabled listener, or nullptr.
  AudioListener* ActiveListener() const;
  // What the listener hears of a source now: 0 when it is silent or nobody listens.
  float HeardVolume(const AudioSource& source) const;

  // Stamps a record with the frame, the game time and the audio clock, then keeps it.
  void Record(SoundRecord record);

 private:
  Runtime& rt_;
  AudioRecorder recorder_;
  float listener_volume_ = 1;
};

}  // namespace eng
