#pragma once
// Everything the audio model was asked to do, in order: plays (with the sound key and id
// the caller gave, when it gave them), stops, pauses, resumes and volume changes. Tests
// read it; the scenario trace follows it through the observer.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// How the caller names a sound (a sound key and its own id); both optional.
struct SoundLabel {
  std::string key;
  int id = -1;
};

enum class SoundEvent { Play, PlayOneShot, Stop, Pause, Resume, Volume, ListenerVolume };

const char* SoundEventName(SoundEvent event);

struct SoundRecord {
  SoundEvent event = SoundEvent::Play;
  std::string clip;  // the clip's name; empty for the listener volume
  std::string key;   // from the caller's label
  int id = -1;       // from the caller's label
  bool loop = false;
  float volume = 1;  // the source volume (times the one-shot scale), or the new volume
  float delay = 0;   // seconds before a delayed play is heard
  int source = 0;    // instance id of the audio source; 0 for the listener volume
  std::uint64_t frame = 0;
  float time = 0;         // game seconds
  double real_time = 0;   // real seconds since start-up (the audio clock)
};

class AudioRecorder {
 public:
  using Observer = std::function<void(const SoundRecord&)>;

  void Add(SoundRecord record);
  const std::vector<SoundRecord>& Records() const { return records_; }
  // Plays and one-shots only, in order.
  std::vector<SoundRecord> Plays() const;
  // Plays and one-shots whose key or clip is `key_or_clip`.
  std::size_t CountPlays(std::string_view key_or_clip) const;
  void Clear() { records_.clear(); }
  // Called with every record as it is added (one observer; empty to remove).
  void SetObserver(Observer observer) { observer_ = std::move(observer); }

 private:
  std::vector<SoundRecord> records_;
  Observer observer_;
};

}  // namespace eng
