// The runtime's audio model: one per runtime, the listener and its global volume, the
// recorder that tests and the scenario trace read, and clip assets.

#include <gtest/gtest.h>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/audio_types.h"
#include "engine/testing/engine_test.h"

namespace eng {
namespace {

using AudioModelTest = testing::EngineTest;

// The volume is set to 0 so that state carried into the next runtime would show, both as a volume
// other than 1 and as a leftover record.
TEST_F(AudioModelTest, EachRuntimeHasItsOwnModel) {
  AudioSystem& first = AudioSystem::Of(rt());
  EXPECT_EQ(&first, &AudioSystem::Of(rt()));
  first.SetListenerVolume(0);
  Restart();
  // `first` belongs to the runtime before the restart and must not be used from here on, so the
  // model is looked up again.
  EXPECT_FLOAT_EQ(AudioSystem::Of(rt()).ListenerVolume(), 1);
  EXPECT_TRUE(AudioSystem::Of(rt()).Recorder().Records().empty());
}

// The static AudioListener calls and the model share one volume. Three sets leave two records: 0,
// then nothing for the repeated 0, then 7 clamped to 1. The record holds the clamped value, not
// the one asked for.
TEST_F(AudioModelTest, ListenerVolumeIsGlobalClampedAndRecorded) {
  AudioSystem& audio = AudioSystem::Of(rt());
  AudioListener::SetVolume(0);
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 0);
  AudioListener::SetVolume(0);  // no change, no record
  audio.SetListenerVolume(7);
  EXPECT_FLOAT_EQ(audio.ListenerVolume(), 1);
  const auto& records = audio.Recorder().Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].event, SoundEvent::ListenerVolume);
  EXPECT_FLOAT_EQ(records[0].volume, 0);
  EXPECT_FLOAT_EQ(records[1].volume, 1);
}

// The heard volume is the source's volume times the listener's, 0.8 * 0.5 = 0.4, and 0 whenever
// there is no active listener, even while the source plays.
TEST_F(AudioModelTest, WhatIsHeardNeedsAListenerAndFollowsItsVolume) {
  AudioSystem& audio = AudioSystem::Of(rt());
  AudioSource* s = rt().CreateObject("speaker")->AddComponent<AudioSource>();
  s->SetClip(AudioClip::Create(rt(), "song", 10));
  s->SetVolume(0.8f);
  s->Play();
  EXPECT_FLOAT_EQ(audio.HeardVolume(*s), 0);  // nobody listens

  Object* ear = rt().CreateObject("ear");
  auto* listener = ear->AddComponent<AudioListener>();
  EXPECT_EQ(audio.ActiveListener(), listener);
  EXPECT_FLOAT_EQ(audio.HeardVolume(*s), 0.8f);
  audio.SetListenerVolume(0.5f);
  EXPECT_FLOAT_EQ(audio.HeardVolume(*s), 0.4f);

  // Destroying the listener's object must also clear the model's pointer to it, or
  // ActiveListener() would return a dead component.
  rt().DestroyImmediate(ear);
  EXPECT_EQ(audio.ActiveListener(), nullptr);
  EXPECT_FLOAT_EQ(audio.HeardVolume(*s), 0);
}

TEST_F(AudioModelTest, RecordsCarryLabelLoopFrameAndTimesAndReachTheObserver) {
  AudioRecorder& recorder = AudioSystem::Of(rt()).Recorder();
  std::vector<std::string> seen;
  recorder.SetObserver([&](const SoundRecord& r) { seen.push_back(std::string(SoundEventName(r.event)) + ":" + r.clip); });
  AudioSource* s = rt().CreateObject("speaker")->AddComponent<AudioSource>();
  s->SetClip(AudioClip::Create(rt(), "Audio/bgm", 30));
  s->SetLoop(true);
  Frames(3);
  // Three frames at full speed and one at half give a scaled time of 3.5/60 s against 4/60 s of
  // real time, so the record's two clocks can be told apart.
  clock().SetTimeScale(0.5f);
  Frames(1);
  s->PlayDelayed(0.25f, SoundLabel{"BGM:001", 1025});
  s->PlayOneShot(AudioClip::Create(rt(), "Audio/click", 0.1f));

  // The delayed play is recorded when it is asked for, with its delay, not when the sound would
  // start; no frame runs in between.
  auto plays = recorder.Plays();
  ASSERT_EQ(plays.size(), 2u);
  const SoundRecord& p = plays[0];
  EXPECT_EQ(p.key, "BGM:001");
  EXPECT_EQ(p.id, 1025);
  EXPECT_EQ(p.clip, "Audio/bgm");
  EXPECT_TRUE(p.loop);
  EXPECT_FLOAT_EQ(p.delay, 0.25f);
  EXPECT_EQ(p.source, s->InstanceId());
  EXPECT_EQ(p.frame, 4u);
  EXPECT_NEAR(p.time, 3.5f / 60, 1e-5f);
  EXPECT_NEAR(p.real_time, 4.0 / 60, 1e-5);
  // A play without a label has an empty key and the id -1. The one-shot does not loop even though
  // its source does.
  EXPECT_EQ(plays[1].key, "");
  EXPECT_EQ(plays[1].id, -1);
  EXPECT_FALSE(plays[1].loop);

  // CountPlays matches the label's key or the clip's name, so the one labelled play is found under
  // both.
  EXPECT_EQ(recorder.CountPlays("BGM:001"), 1u);
  EXPECT_EQ(recorder.CountPlays("Audio/bgm"), 1u);
  EXPECT_EQ(recorder.CountPlays("Audio/click"), 1u);
  EXPECT_EQ(recorder.CountPlays("BGM:002"), 0u);
  EXPECT_EQ(seen, (std::vector<std::string>{"play:Audio/bgm", "one-shot:Audio/click"}));
  recorder.SetObserver(nullptr);  // `seen` goes before the runtime's shutdown stops the music
}

// Create returns null and logs an error when the length is negative or not a number, or when a
// count is below 1. A Ref does not keep a destroyed clip: it turns false.
TEST_F(AudioModelTest, ClipsCheckTheirDataAndGoWithTheirHandles) {
  AudioClip* clip = AudioClip::Create(rt(), "Audio/ok", 1.5f, 2, 22050);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->GetName(), "Audio/ok");
  EXPECT_FLOAT_EQ(clip->Length(), 1.5f);
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->Frequency(), 22050);
  Ref<AudioClip> ref(clip);
  rt().DestroyImmediate(clip);
  EXPECT_FALSE(ref);

  EXPECT_EQ(AudioClip::Create(rt(), "Audio/neg", -1), nullptr);
  EXPECT_EQ(AudioClip::Create(rt(), "Audio/nan", std::nanf("")), nullptr);
  EXPECT_EQ(AudioClip::Create(rt(), "Audio/mono0", 1, 0), nullptr);
  EXPECT_TRUE(log().Contains(LogLevel::Error, "audio clip Audio/neg: the length must be a number of seconds"));
  EXPECT_TRUE(log().Contains(LogLevel::Error, "audio clip Audio/mono0: channels and frequency must be 1 or more"));
}

TEST_F(AudioModelTest, TypesAreRegisteredByName) {
  // Adding a component by its name looks the type up in the runtime's registry, so the audio types
  // are registered first.
  RegisterAudioTypes(rt().Types());
  Object* o = rt().CreateObject("o");
  EXPECT_NE(dynamic_cast<AudioSource*>(o->AddComponent("AudioSource")), nullptr);
  EXPECT_NE(dynamic_cast<AudioListener*>(o->AddComponent("AudioListener")), nullptr);
  const TypeInfo* t = rt().Types().Find("AudioSource");
  // These are the names under which content sets the fields; renaming one would break the content
  // that uses it.
  for (const char* field : {"loop", "volume", "playOnAwake", "spatialBlend", "rolloffMode", "minDistance", "maxDistance"})
    EXPECT_NE(t->FindField(field), nullptr) << field;
}

}  // namespace
}  // namespace eng
