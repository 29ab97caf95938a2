#pragma once
// A run with a preferences store, a table of fake clips by resource path behind the sound
// player's clip loader, and the library object carrying the player.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/object.h"
#include "engine/platform/preferences.h"
#include "engine/testing/engine_test.h"
#include "engine/testing/temp_folder.h"
#include "framework/audio/yx_sound2d.h"

namespace sound_testing {

class SoundHarness : public eng::testing::EngineHarness {
 public:
  SoundHarness() { Install(); }

  // A clip the loader finds at `path`, named by its path.
  eng::AudioClip* AddClip(const std::string& path, float length) {
    eng::AudioClip* clip = eng::AudioClip::Create(rt(), path, length);
    clips[path] = clip;
    return clip;
  }
  YxSound2D* MakePlayer() {
    library = rt().CreateObject("_VnLibraryCore_");
    return library->AddComponent<YxSound2D>();
  }
  eng::AudioRecorder& recorder() { return eng::AudioSystem::Of(rt()).Recorder(); }
  float ListenerVolume() { return eng::AudioSystem::Of(rt()).ListenerVolume(); }
  std::size_t SourceCount() const { return library->GetComponents<eng::AudioSource>().size(); }
  // The records of plays (one-shots included) of that clip, in order.
  std::vector<eng::SoundRecord> PlaysOf(const std::string& clip) {
    std::vector<eng::SoundRecord> found;
    for (const eng::SoundRecord& r : recorder().Plays())
      if (r.clip == clip) found.push_back(r);
    return found;
  }
  // Real time moves on without a frame (no delayed calls run).
  void Wait(double seconds) { clock().JumpRealTime(seconds); }
  // A relaunch on the same data folder: only saved preferences come back.
  void Relaunch() {
    Restart();
    clips.clear();
    Install();
  }

  eng::testing::TempFolder data;
  std::map<std::string, eng::Ref<eng::AudioClip>> clips;
  eng::Object* library = nullptr;

 private:
  void Install() {
    rt().GetServices().Install(std::make_unique<eng::Preferences>(data.Path()));
    YxSound2D::SetClipLoader([this](const std::string& path) -> eng::AudioClip* {
      auto it = clips.find(path);
      return it == clips.end() ? nullptr : it->second.Get();
    });
  }
};

class SoundFixture : public ::testing::Test, public SoundHarness {};

}  // namespace sound_testing
