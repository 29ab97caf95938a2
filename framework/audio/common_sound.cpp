// The sound part of Common.

#include <map>
#include <stdexcept>
#include <vector>

#include "catalogue/sound_template.h"
#include "engine/audio/audio_source.h"
#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "framework/utils/common.h"

namespace {

constexpr std::string_view kAudioFolder = "Audio/";
constexpr std::string_view kKeyNotFound = "not found SoundEffect key:";

// The maps that the game keeps for the whole process, kept per run.
struct CommonSoundState {
  // Sound key to the id of its latest start. Entries are not removed when a sound ends; once the
  // player has dropped that id, lookups by it just find nothing.
  std::map<std::string, int, std::less<>> s_soundIds;
  std::map<std::string, float, std::less<>> mSoundLastPlayTime;
};

eng::Runtime& CurrentRuntime() {
  eng::Runtime* rt = eng::Runtime::Current();
  if (!rt) throw std::logic_error("Common: no runtime is current");
  return *rt;
}

CommonSoundState& State() { return CurrentRuntime().Service<CommonSoundState>(); }

// The pieces between separators; an empty text gives one empty piece.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  // The pieces are views into `text`, so the string behind it must outlive them. Separators at the
  // edges or side by side give empty pieces: "a::b" becomes "a", "" and "b".
  std::vector<std::string_view> pieces;
  for (std::size_t begin = 0;;) {
    const std::size_t end = text.find(separator, begin);
    pieces.push_back(text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin));
    if (end == std::string_view::npos) return pieces;
    begin = end + 1;
  }
}

// One of the row's clip names, drawn with the run's random source.
std::string_view PickName(const SoundTemplate& st) {
  const std::vector<std::string_view> names = Split(st.Name, ':');
  // Split gives at least one piece, so the range is never empty. The index is used unchecked,
  // which relies on Range leaving out its upper bound: for "hit1:hit2" it must give 0 or 1.
  return names[static_cast<std::size_t>(CurrentRuntime().GetRandom().Range(0, static_cast<int>(names.size())))];
}

std::string ClipPath(std::string_view name) { return std::string(kAudioFolder) + std::string(name); }

// -1 stands for no stored id and cannot clash with a real one, as the player counts ids upwards
// from 1025.
int StoredId(std::string_view soundKey) {
  const auto& ids = State().s_soundIds;
  auto it = ids.find(soundKey);
  return it == ids.end() ? -1 : it->second;
}

// Calls `f` with the id stored for the key, if there is one.
void WithStoredId(std::string_view soundKey, void (*f)(int)) {
  const int id = StoredId(soundKey);
  if (id != -1) f(id);
}

std::string Joined(std::string_view a, std::string_view b) { return std::string(a) + std::string(b); }

}  // namespace

int Common::PlaySoundEffect(std::string_view soundKey) {
  const SoundTemplate* st = SoundTemplate::Tem(soundKey);
  if (!st) {
    eng::LogWarning(Joined(kKeyNotFound, soundKey));
    return -1;
  }
  return PlaySoundEffect(soundKey, st->Delay, st->IsLoop, st->Volume, false, st);
}

int Common::PlaySoundEffect(std::string_view soundKey, float delay, bool isLoop, float volume, bool bOneShot,
                            const SoundTemplate* st) {
  if (!st) st = SoundTemplate::Tem(soundKey);
  if (!st) {
    eng::LogWarning(Joined(kKeyNotFound, soundKey));
    return -1;
  }
  // The name is drawn before the exclusion checks, so a request refused below has still called the
  // random source.
  const std::string_view name = PickName(*st);
  if (name.empty()) {
    eng::LogWarning(Joined("播放声音失败: ", soundKey));
    return -1;
  }
  if (!st->MutexSoundID.empty()) {
    // One listed sound still playing is enough to refuse; a key that was never started has no id
    // and does not block. This runs before the stopping below, so a refused request leaves the
    // other sounds alone.
    for (std::string_view key : Split(st->MutexSoundID, ',')) {
      if (IsPlaySoundEffect(key)) {
        eng::LogInfo(Joined("播放声音失败[被互斥掉了!]: ", soundKey));
        return -1;
      }
    }
  }
  if (!st->MutexAndStopSoundID.empty()) {
    for (std::string_view key : Split(st->MutexAndStopSoundID, ',')) StopSoundEffect(key);
  }
  // A one-shot has no id to hand back, so -1 does not mean failure here. Nothing is stored either:
  // stopping, pausing or querying by key does not see it.
  if (bOneShot) {
    YxSound2D::PlayEffectOneShot(ClipPath(name), volume, soundKey);
    return -1;
  }
  const int id = YxSound2D::PlayEffect(ClipPath(name), isLoop, volume, delay, soundKey);
  if (id == -1) return -1;
  // The newest start replaces the key's older id. An earlier sound of the same key plays on, but
  // can then be reached only by the id its caller kept.
  State().s_soundIds.insert_or_assign(std::string(soundKey), id);
  return id;
}

void Common::PlaySoundEffectOneShot(std::string_view soundKey) {
  const SoundTemplate* st = SoundTemplate::Tem(soundKey);
  if (!st) {
    eng::LogWarning(Joined(kKeyNotFound, soundKey));
    return;
  }
  PlaySoundEffect(soundKey, st->Delay, st->IsLoop, st->Volume, true, st);
}

int Common::PlaySoundEffectByInterval(std::string_view soundKey, float interval) {
  const SoundTemplate* st = SoundTemplate::Tem(soundKey);
  if (!st) {
    eng::LogInfo(Joined(kKeyNotFound, soundKey));
    return -1;
  }
  return PlaySoundEffectByInterval(soundKey, interval, st->Delay, st->IsLoop, st->Volume);
}

int Common::PlaySoundEffectByInterval(std::string_view soundKey, float interval, float delay, bool isLoop,
                                      float volume) {
  const float now = CurrentRuntime().GetClock().RealTimeSinceStartup();
  auto& times = State().mSoundLastPlayTime;
  auto it = times.find(soundKey);
  // The gap must be strictly longer than `interval`: with a last time of 10 and an interval of
  // 0.5, a call at 10.5 is refused and one at 10.6 passes. A refused call leaves the stored time
  // alone, so steady calls cannot postpone the next play.
  if (it != times.end() && !(now > it->second + interval)) return -1;
  // The time is stored before the play is tried, so a request that then fails, for example by
  // exclusion, also starts a new interval.
  times.insert_or_assign(std::string(soundKey), now);
  return PlaySoundEffect(soundKey, delay, isLoop, volume, false, nullptr);
}

void Common::StopSoundEffect(std::string_view soundKey) { WithStoredId(soundKey, [](int id) { StopSoundEffect(id); }); }

void Common::StopSoundEffect(int soundId) { YxSound2D::StopEffect(soundId); }

bool Common::IsPlaySoundEffect(std::string_view soundKey) {
  const int id = StoredId(soundKey);
  return id != -1 && IsPlaySoundEffect(id);
}

bool Common::IsPlaySoundEffect(int soundId) { return YxSound2D::IsPlaying(soundId); }

const YxSound2D::PlayingEffectInfo* Common::FindSound(std::string_view soundKey) {
  const int id = StoredId(soundKey);
  return id == -1 ? nullptr : FindSound(id);
}

const YxSound2D::PlayingEffectInfo* Common::FindSound(int soundId) { return YxSound2D::FindEffect(soundId); }

void Common::PauseEffect(int soundId) { YxSound2D::PauseEffect(soundId); }

void Common::PauseEffect(std::string_view soundKey) { WithStoredId(soundKey, [](int id) { PauseEffect(id); }); }

void Common::ResumeEffect(int soundId) { YxSound2D::ResumeEffect(soundId); }

void Common::ResumeEffect(std::string_view soundKey) { WithStoredId(soundKey, [](int id) { ResumeEffect(id); }); }

void Common::PlaySoundEffect3D(eng::Object* go, std::string_view soundKey, bool isloop, float minDis, float maxDis,
                               float volume, float delay, int audioSourceIndex) {
  if (!eng::Check(go != nullptr, Joined("Common: no object to play the sound key on: ", soundKey),
                  eng::LogLevel::Warning))
    return;
  const std::vector<eng::AudioSource*> sources = go->GetComponents<eng::AudioSource>();
  eng::AudioSource* source = nullptr;
  // An index outside the object's sources asks for a new one: with two sources, 0 and 1 reuse
  // them, while -1 or 2 adds a third.
  if (audioSourceIndex >= 0 && static_cast<std::size_t>(audioSourceIndex) < sources.size()) {
    source = sources[static_cast<std::size_t>(audioSourceIndex)];
  } else {
    source = go->AddComponent<eng::AudioSource>();
    source->SetPlayOnAwake(false);
  }
  const SoundTemplate* st = SoundTemplate::Tem(soundKey);
  if (!st) {
    eng::LogInfo(Joined(kKeyNotFound, soundKey));
    return;
  }
  const std::string path = ClipPath(PickName(*st));
  // LoadClip takes the path as it stands, while PlayEffect puts the player's prefix in front.
  eng::AudioClip* clip = YxSound2D::LoadClip(path);
  if (!eng::Check(clip != nullptr, "Common: not found audio clip " + path + " of the sound key " + std::string(soundKey),
                  eng::LogLevel::Warning))
    return;
  source->SetClip(clip);
  source->SetLoop(isloop);
  source->SetVolume(volume);
  source->SetRolloffMode(eng::AudioRolloff::Linear);
  source->SetMinDistance(minDis);
  source->SetMaxDistance(maxDis);
  // The label carries -1 because this source is outside the player's effect table; it is stopped
  // through StopSoundEffect3D, not by its key.
  source->PlayDelayed(delay, eng::SoundLabel{std::string(soundKey), -1});
}

void Common::StopSoundEffect3D(eng::Object* go, int audioSourceIndex) {
  if (!go) return;
  const std::vector<eng::AudioSource*> sources = go->GetComponents<eng::AudioSource>();
  // Only -1 means all sources, including ones added elsewhere; another index out of range stops
  // nothing.
  if (audioSourceIndex == -1) {
    for (eng::AudioSource* source : sources) source->Stop();
  } else if (audioSourceIndex >= 0 && static_cast<std::size_t>(audioSourceIndex) < sources.size()) {
    sources[static_cast<std::size_t>(audioSourceIndex)]->Stop();
  }
}

std::string Common::ParticlesSoundKey(std::string_view particlePath) {
  // The part after the last slash names the sound: "Effects/Fire/Boom" gives "Particles:Boom".
  const std::size_t slash = particlePath.rfind('/');
  return Joined("Particles:", slash == std::string_view::npos ? particlePath : particlePath.substr(slash + 1));
}
