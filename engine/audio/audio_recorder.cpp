/*
 * Keeps an ordered log of sound events and passes each new one to an optional observer. The
 * queries filter that log on demand, so they cost a full pass.
 */
#include "engine/audio/audio_recorder.h"

#include <algorithm>

namespace eng {

const char* SoundEventName(SoundEvent event) {
  switch (event) {
    case SoundEvent::Play: return "play";
    case SoundEvent::PlayOneShot: return "one-shot";
    case SoundEvent::Stop: return "stop";
    case SoundEvent::Pause: return "pause";
    case SoundEvent::Resume: return "resume";
    case SoundEvent::Volume: return "volume";
    case SoundEvent::ListenerVolume: return "listener-volume";
  }
  return "?";
}

namespace {
bool IsPlay(const SoundRecord& r) { return r.event == SoundEvent::Play || r.event == SoundEvent::PlayOneShot; }
}  // namespace

void AudioRecorder::Add(SoundRecord record) {
  // Stored before the observer runs, so the observer already finds this record in Records().
  records_.push_back(record);
  if (observer_) observer_(record);  // a copy: the observer may add records itself
}

std::vector<SoundRecord> AudioRecorder::Plays() const {
  std::vector<SoundRecord> out;
  std::copy_if(records_.begin(), records_.end(), std::back_inserter(out), IsPlay);
  return out;
}

// A record whose key and clip both match counts once; stops, pauses and volume changes never
// count.
std::size_t AudioRecorder::CountPlays(std::string_view key_or_clip) const {
  return static_cast<std::size_t>(std::count_if(records_.begin(), records_.end(), [&](const SoundRecord& r) {
    return IsPlay(r) && (r.key == key_or_clip || r.clip == key_or_clip);
  }));
}

}  // namespace eng
