/*
 * Stamps sound events and works out what the listener hears. Record overwrites the frame and both
 * times, so callers fill in only the event's own fields. Heard volume is computed on each request
 * from the source and the global volume.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"

namespace eng {

AudioSystem& AudioSystem::Of(Runtime& rt) { return rt.Service<AudioSystem>(); }

double AudioSystem::Now() const { return rt_.GetClock().RealTimeExact(); }

void AudioSystem::SetListenerVolume(float volume) {
  // NaN is tested first because clamp would let it through, and as NaN never equals itself, the
  // check below could not stop repeats.
  volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  if (volume == listener_volume_) return;
  listener_volume_ = volume;
  SoundRecord r;
  r.event = SoundEvent::ListenerVolume;
  r.volume = volume;
  Record(std::move(r));
}

AudioListener* AudioSystem::ActiveListener() const { return rt_.FindComponent<AudioListener>(); }

float AudioSystem::HeardVolume(const AudioSource& source) const {
  if (!ActiveListener() || !source.IsPlaying()) return 0;
  return source.Volume() * listener_volume_;
}

void AudioSystem::Record(SoundRecord record) {
  const Clock& clock = rt_.GetClock();
  record.frame = clock.FrameCount();
  record.time = clock.Time();
  record.real_time = clock.RealTimeExact();
  recorder_.Add(std::move(record));
}

}  // namespace eng
