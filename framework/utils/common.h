#pragma once
// Common: the game's static helpers, gathered from one group per job (the ad part is
// CommonAds; the sound part is declared here). Sounds by key of the
// sound table (a group, ":" and an id: "Common:button", "BGM:001", "Particles:water"),
// played on the sound player with the row's delay, loop, volume and mutual exclusions, and
// the effect id last started for each key for stop, pause, resume and query by key.
//
// The ids kept per key live for the run; one may name an effect that has ended or whose
// source was taken for another effect, and the queries by key then find nothing playing.

#include <string>
#include <string_view>

#include "framework/audio/yx_sound2d.h"
#include "framework/native/common_ads.h"
#include "framework/text/common_texts.h"

namespace eng {
class Object;
class ParticleSystem;
}
class SoundTemplate;

class Common : public CommonAds, public CommonTexts {
 public:
  Common() = delete;

  // The row's delay, loop and volume; -1 (warning "not found SoundEffect key:" + key) for a
  // key without a row.
  static int PlaySoundEffect(std::string_view soundKey);
  // One of the row's clips at random from "Audio/"; refused (-1) while a key of the row's
  // MutexSoundID plays; the keys of its MutexAndStopSoundID are stopped first. A one-shot
  // records no id and gives -1. `st` none: looked up by key.
  static int PlaySoundEffect(std::string_view soundKey, float delay, bool isLoop, float volume, bool bOneShot,
                             const SoundTemplate* st);
  static void PlaySoundEffectOneShot(std::string_view soundKey);
  // -1 unless more than `interval` real seconds have passed since the key's last try
  // through these forms (the first try always passes; a try that then fails still counts).
  static int PlaySoundEffectByInterval(std::string_view soundKey, float interval);
  static int PlaySoundEffectByInterval(std::string_view soundKey, float interval, float delay, bool isLoop,
                                       float volume);

  static void StopSoundEffect(std::string_view soundKey);
  static void StopSoundEffect(int soundId);
  static bool IsPlaySoundEffect(std::string_view soundKey);
  static bool IsPlaySoundEffect(int soundId);
  static const YxSound2D::PlayingEffectInfo* FindSound(std::string_view soundKey);
  static const YxSound2D::PlayingEffectInfo* FindSound(int soundId);
  static void PauseEffect(int soundId);
  static void PauseEffect(std::string_view soundKey);
  static void ResumeEffect(int soundId);
  static void ResumeEffect(std::string_view soundKey);

  // On go's own audio source number `audioSourceIndex` (a new one when go has no such
  // source): a clip of the key's row with the loop, distances, volume and delay given here
  // and linear roll-off. No id, no exclusions.
  static void PlaySoundEffect3D(eng::Object* go, std::string_view soundKey, bool isloop, float minDis, float maxDis,
                                float volume, float delay, int audioSourceIndex);
  // Index -1: every source on go; an index go has: that source; else nothing.
  static void StopSoundEffect3D(eng::Object* go, int audioSourceIndex);

  // The key of the sound that goes with a particle effect: "Particles:" and the last
  // segment of its resource path ("Particles/p003/finger" gives "Particles:finger").
  static std::string ParticlesSoundKey(std::string_view particlePath);
  // A copy of the particle template at resource path `name`, under parent (taking its layer)
  // or at the root; with destroyDelay > 0 a YxAutoDestroy of that delay on it, with
  // isSoundEffect the sound ParticlesSoundKey(name). Its particle system; none (an error
  // naming the path) when there is no such template or its root carries no particle system.
  static eng::ParticleSystem* ShowParticles(std::string_view name, eng::Object* parent, float destroyDelay,
                                            bool isSoundEffect);

  // Forwards to the current scene base (false raises its touch blocker); nothing without one.
  static void SetSceneTouchEnable(bool enable);
};
