#pragma once
// YxSound2D: the music and effect player on the library object. One looping music source,
// a table of effect sources (two pool sources kept for the whole run, extra ones destroyed
// once they are done), the audio listener and the stored mute flag.
//
// Effects are identified by ids handed out from 1025 upwards, never twice; -1 means that
// nothing was started. Sources are reused and cleaned up on the audio clock (real time), so
// a paused game does not hold effect sources.
//
// The static operations act on the current run's player (the first one created in the
// runtime); without one they do nothing and give -1, false or none. The static state that
// the game keeps for the whole process (the prefix, the remembered music name, the mute
// event, the clip loader) belongs to the current runtime, so each run starts afresh.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/multicast.h"

// Loads a clip by resource path ("Audio/button"); nullptr when there is none.
using AudioClipLoader = std::function<eng::AudioClip*(const std::string& path)>;

class YxSound2D : public eng::Component {
  ENG_COMPONENT(YxSound2D, eng::Component)
 public:
  static constexpr int EFFECT_SOURCE_POOL_SIZE = 2;
  static constexpr float EFFECT_MIN_PLAY_TIME = 0.1f;  // real seconds

  // One effect source and the effect last started on it.
  struct PlayingEffectInfo {
    PlayingEffectInfo() = default;
    PlayingEffectInfo(eng::Ref<eng::AudioSource> source, float start_time, bool in_pool, int id)
        : Source(source), StartTime(start_time), IsInPool(in_pool), KeyEffectId(id) {}

    eng::Ref<eng::AudioSource> Source;
    float StartTime = 0;  // real seconds since start-up of the last start on it
    bool IsInPool = false;  // a pool source is never destroyed
    int KeyEffectId = 0;    // the id it is stored under
    bool IsPause = false;
  };

  static void Describe(eng::TypeBuilder<YxSound2D>& b);

  // --- the run's player and shared state ---
  // The player of the current run, or nullptr.
  static YxSound2D* Instance();
  // Put in front of every clip name that the name forms load (empty at first).
  static std::string& audioClipPathPrefix();
  // Raised by every SetMute with the new value.
  static eng::Multicast<bool>& OnMuteCallback();
  // Where clips come from; until a loader is set, no clip is found.
  static void SetClipLoader(AudioClipLoader loader);
  // The clip at `path` through the loader, or nullptr (nothing is logged).
  static eng::AudioClip* LoadClip(const std::string& path);

  // --- mute ---
  // The stored flag: the preference "isSound2DMute" reads 1.
  static bool Mute();
  // Stores and saves the flag, silences or restores the listener, raises OnMuteCallback.
  static void SetMute(bool mute);

  // --- music ---
  // Nothing when `audioClip` is the music last started (by name or by clip), even if it is
  // paused; an unknown clip leaves the current music playing.
  static void PlayBackgroundMusic(const std::string& audioClip, float volume = 1);
  static void PlayBackgroundMusic(eng::AudioClip* audioClip, float volume = 1);
  static void PauseBackgroundMusic();
  static void ResumeBackgroundMusic();

  // --- effects; `sound_key` only labels the play for the sound trace ---
  // The effect id, or -1 (warning naming the clip when it is not found).
  static int PlayEffect(const std::string& audioClip, bool loop = false, float volume = 1, float delay = 0,
                        std::string_view sound_key = {});
  static int PlayEffect(eng::AudioClip* audioClip, bool loop = false, float volume = 1, float delay = 0,
                        std::string_view sound_key = {});
  // Once over the music source, at `volume` as its scale; no id, no table entry.
  static void PlayEffectOneShot(const std::string& audioClip, float volume = 1, std::string_view sound_key = {});
  static void PlayEffectOneShot(eng::AudioClip* audioClip, float volume = 1, std::string_view sound_key = {});
  static void StopAllEffect();
  static void StopEffect(int effectId);
  static bool IsPlaying(int effectId);
  static void PauseEffect(int effectId);
  static void ResumeEffect(int effectId);
  // The entry of that id, or nullptr; valid until the next play, stop or cleanup.
  static const PlayingEffectInfo* FindEffect(int effectId);

  // --- the listener ---
  static void RemoveAudioListener();
  static void CreateAudioListener();

  // --- the player itself ---
  int PlayNewEffect(eng::AudioClip* clip, bool loop, float volume, float delay, std::string_view sound_key = {});
  void StopAllEffectImmediate();
  void StopEffectImmediate(int effectId);
  const PlayingEffectInfo* QueryEffect(int effectId) const;
  // Destroys extra sources that are done, once more than the pool's sources exist.
  void CheckEffectAudioSource();
  void InitAudioListener();
  void DeleteAudioListener();

  // For inspection: the effect table by id, the music source and the listener.
  const std::map<int, PlayingEffectInfo>& AllEffects() const { return m_allEffectDict; }
  eng::AudioSource* BackgroundSource() const { return m_bgAudioSource.Get(); }
  eng::AudioListener* Listener() const { return m_audioListener.Get(); }

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  float Now() const;
  PlayingEffectInfo* Entry(int effectId);
  void StartMusic(eng::AudioClip* clip, float volume);
  void DestroySource(const PlayingEffectInfo& info);
  static bool Reusable(const PlayingEffectInfo& info, float now);
  static bool SourcePlaying(const PlayingEffectInfo& info);

  bool m_isPlayer = false;  // false for a second player, which does nothing
  eng::Ref<eng::AudioListener> m_audioListener;
  eng::Ref<eng::AudioSource> m_bgAudioSource;
  int m_lastEffectId = 1024;
  std::map<int, PlayingEffectInfo> m_allEffectDict;  // walked in id order: the oldest start first
};
