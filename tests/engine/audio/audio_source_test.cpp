// Audio sources keep time on the audio clock and play for their clip's length: delays,
// pauses, one-shots, loops, stops, and the rules for disabled sources.

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/testing/engine_test.h"

namespace eng {
namespace {

// Drives real AudioSource components frame by frame and checks them in two ways: their state
// (IsPlaying, Time) and the event list kept by the audio system's recorder. MakeSource gives a
// source that starts nothing by itself, a test issues its calls, and RealSeconds runs frames until
// the audio clock has moved far enough. Waits end on a whole frame, so they can run slightly long;
// times checked after a wait therefore allow 0.02 s, while values read with no frame in between
// are held to tighter limits.
class AudioSourceTest : public testing::EngineTest {
 protected:
  AudioClip* MakeClip(const char* name, float length) { return AudioClip::Create(rt(), name, length); }
  AudioSource* MakeSource(AudioClip* clip = nullptr) {
    // The object's name appears in the warnings that the tests look for ("AudioSource on speaker:
    // ..."), so renaming it breaks those checks.
    AudioSource* s = rt().CreateObject("speaker")->AddComponent<AudioSource>();
    // Cleared before the clip is set, so that a play is started by the test's own calls and the
    // recorder holds no extra entry.
    s->SetPlayOnAwake(false);
    s->SetClip(clip);
    return s;
  }
  const AudioRecorder& recorder() { return AudioSystem::Of(rt()).Recorder(); }
  // Frames until `seconds` of real time have passed since the call.
  void RealSeconds(double seconds) {
    // The end is fixed once, before the first frame. The small margin in the loop keeps a rounding
    // error in the summed frame times from costing one more frame.
    double end = clock().RealTimeExact() + seconds;
    while (clock().RealTimeExact() < end - 1e-6) Frames(1);
  }
};

struct LengthCase {
  const char* name;
  float length;
  bool loop;
  float delay;
  double check_at;  // seconds after the play
  bool playing;
  float time;       // expected Time() then (-1: not checked)
};

// Expected times follow from check_at, delay and length. Looping: 1.2 s into a 0.5 s clip is two
// full passes plus 0.2. Delayed by 1.0: at 1.3 the clip has run 0.3, and at 1.55 it is past 1.0 +
// 0.5, so it has ended and Time() is back at 0.
const LengthCase kLengthCases[] = {
    {"before the end", 0.5f, false, 0, 0.4, true, 0.4f},
    {"after the end", 0.5f, false, 0, 0.55, false, 0},
    {"looping goes on past the end", 0.5f, true, 0, 1.2, true, 0.2f},
    {"during the delay it plays at time 0", 0.5f, false, 1.0f, 0.5, true, 0},
    {"after the delay the clip runs", 0.5f, false, 1.0f, 1.3, true, 0.3f},
    {"the delay adds to the length", 0.5f, false, 1.0f, 1.55, false, 0},
    {"a clip of length 0 ends at once", 0.0f, false, 0, 0.02, false, 0},
};

TEST_F(AudioSourceTest, PlaysForTheClipLengthAfterItsDelay) {
  for (const LengthCase& c : kLengthCases) {
    SCOPED_TRACE(c.name);
    Restart();
    AudioSource* s = MakeSource(MakeClip("c", c.length));
    s->SetLoop(c.loop);
    if (c.delay > 0)
      s->PlayDelayed(c.delay);
    else
      s->Play();
    // A clip of length 0 is exempt here because its state right after the play is left open; its
    // row checks 0.02 s later that it has ended.
    EXPECT_TRUE(s->IsPlaying() || c.length == 0);
    RealSeconds(c.check_at);
    EXPECT_EQ(s->IsPlaying(), c.playing);
    EXPECT_NEAR(s->Time(), c.time, 0.02f);
  }
}

TEST_F(AudioSourceTest, AudioClockIgnoresTheTimeScale) {
  AudioSource* s = MakeSource(MakeClip("click", 0.25f));
  // With scale 0 the scaled game time stands still, but RealSeconds waits on real time, so 0.3 s
  // outlasts the 0.25 s clip only if the voice follows the real clock.
  clock().SetTimeScale(0);
  s->Play();
  RealSeconds(0.3);
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsTheVoiceAndUnpauseContinuesIt) {
  AudioSource* s = MakeSource(MakeClip("song", 1.0f));
  s->Play();
  RealSeconds(0.4);
  s->Pause();
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_TRUE(s->IsPaused());
  // Longer than the whole clip, so a voice that kept running through the pause would be over by
  // now instead of holding at 0.4.
  RealSeconds(2.0);
  EXPECT_NEAR(s->Time(), 0.4f, 0.02f);
  s->Play();  // on a paused source: continues, does not restart
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_NEAR(s->Time(), 0.4f, 0.02f);
  // Played time is now 0.4 + 0.5 = 0.9 of 1.0 s, still playing; the next 0.15 takes it to 1.05 and
  // past the end.
  RealSeconds(0.5);
  EXPECT_TRUE(s->IsPlaying());
  RealSeconds(0.15);
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, PauseOfASilentSourceDoesNothing) {
  AudioSource* s = MakeSource(MakeClip("song", 1.0f));
  s->Pause();
  EXPECT_FALSE(s->IsPaused());
  s->UnPause();
  // Neither call may leave an entry, since there was no voice to act on.
  EXPECT_TRUE(recorder().Records().empty());
}

TEST_F(AudioSourceTest, OneShotsOverlapWithoutTouchingTheClip) {
  AudioClip* music = MakeClip("music", 10.0f);
  AudioClip* ding = MakeClip("ding", 0.3f);
  AudioSource* s = MakeSource(music);
  s->SetVolume(0.5f);
  // The scale multiplies the source's volume: 0.5 * 0.5 = 0.25 for this shot, and 0.5 for the next
  // one, which leaves the scale at its default.
  s->PlayOneShot(ding, 0.5f);
  s->PlayOneShot(ding);
  EXPECT_EQ(s->Clip(), music);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_FLOAT_EQ(s->Time(), 0);  // the clip voice never started
  // Both 0.3 s shots are over by now. The 10 s music clip would still be sounding if a one-shot
  // had started it.
  RealSeconds(0.35);
  EXPECT_FALSE(s->IsPlaying());
  // Plays() rather than Records(), because the SetVolume call above is recorded too, as an event
  // of its own.
  auto plays = recorder().Plays();
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].event, SoundEvent::PlayOneShot);
  EXPECT_FLOAT_EQ(plays[0].volume, 0.25f);
  EXPECT_FLOAT_EQ(plays[1].volume, 0.5f);
}

TEST_F(AudioSourceTest, StopEndsVoiceAndOneShotsAndIsRecordedOnlyWhenSomethingPlayed) {
  AudioSource* s = MakeSource(MakeClip("loop", 1.0f));
  s->SetLoop(true);
  // The label comes back on the Stop record at the end of the test; the unlabelled one-shot in
  // between does not replace it.
  s->Play(SoundLabel{"Particles:water", 1030});
  s->PlayOneShot(MakeClip("ding", 5.0f));
  s->Stop();
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_FLOAT_EQ(s->Time(), 0);
  // Nothing sounds any more, so this second call must add no record: the list below holds a single
  // Stop, although the first call ended both a voice and a one-shot.
  s->Stop();
  std::vector<SoundEvent> events;
  for (const SoundRecord& r : recorder().Records()) events.push_back(r.event);
  EXPECT_EQ(events, (std::vector<SoundEvent>{SoundEvent::Play, SoundEvent::PlayOneShot, SoundEvent::Stop}));
  EXPECT_EQ(recorder().Records().back().key, "Particles:water");
  EXPECT_EQ(recorder().Records().back().id, 1030);
}

TEST_F(AudioSourceTest, PlayRestartsAPlayingVoice) {
  AudioSource* s = MakeSource(MakeClip("c", 1.0f));
  s->Play();
  RealSeconds(0.6);
  s->Play();
  EXPECT_NEAR(s->Time(), 0, 1e-4f);
  // 1.2 s after the first play but 0.6 s after the second, so the 1 s clip is still sounding only
  // if the second play started it over.
  RealSeconds(0.6);
  EXPECT_TRUE(s->IsPlaying());
}

TEST_F(AudioSourceTest, SwitchingLoopOffLetsTheCurrentPassFinish) {
  AudioSource* s = MakeSource(MakeClip("c", 1.0f));
  s->SetLoop(true);
  s->Play();
  // Three full passes and 0.25 s of the fourth. Measured from the first start the clip would be
  // long over, so switching the loop off has to count from the start of the current pass: 0.95
  // still plays, 1.05 has ended.
  RealSeconds(3.25);
  s->SetLoop(false);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_NEAR(s->Time(), 0.25f, 0.02f);
  RealSeconds(0.7);
  EXPECT_TRUE(s->IsPlaying());
  RealSeconds(0.1);
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, SetTimeSeeksThePlayingVoice) {
  AudioSource* s = MakeSource(MakeClip("c", 2.0f));
  s->SetTime(1.0f);  // nothing plays: no effect
  s->Play();
  s->SetTime(1.5f);
  EXPECT_NEAR(s->Time(), 1.5f, 1e-4f);
  // From 1.5 the 2 s clip has 0.5 s left, so 0.55 s is enough to end it.
  RealSeconds(0.55);
  EXPECT_FALSE(s->IsPlaying());
  s->Play();
  // The clamp puts the position at the clip's end, where nothing is left to play, so the voice is
  // over without a frame passing.
  s->SetTime(99);  // clamped to the clip
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, ANewClipStopsTheVoiceAndAnUnloadedClipIsSilent) {
  AudioClip* a = MakeClip("a", 5.0f);
  AudioSource* s = MakeSource(a);
  s->Play();
  s->SetClip(MakeClip("b", 5.0f));
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(recorder().Records().back().event, SoundEvent::Stop);
  // The Stop record names the clip that was sounding, not the one that replaced it.
  EXPECT_EQ(recorder().Records().back().clip, "a");

  s->Play();
  // Destroying the clip needs no Stop call and no frame: the source at once reads its clip as null
  // and counts as silent.
  rt().DestroyImmediate(s->Clip());
  EXPECT_EQ(s->Clip(), nullptr);
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, DisabledOrInactiveSourcesStopAndRefuseToPlay) {
  AudioSource* s = MakeSource(MakeClip("c", 5.0f));
  s->Play();
  s->GetObject().SetActive(false);
  EXPECT_FALSE(s->IsPlaying());
  s->Play();
  // Passes a valid clip, so the refusal can come only from the inactive object and not from a
  // missing clip.
  s->PlayOneShot(s->Clip());
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_TRUE(log().Contains(LogLevel::Warning, "AudioSource on speaker: cannot play while disabled or inactive"));

  // The object is active again, which leaves the component's own enabled flag as the sole reason
  // for the next refusal.
  s->GetObject().SetActive(true);
  s->SetEnabled(false);
  s->PlayDelayed(1);
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, PlayWithoutAClipWarns) {
  AudioSource* s = MakeSource();
  s->Play();
  s->PlayOneShot(nullptr);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_TRUE(log().Contains(LogLevel::Warning, "AudioSource on speaker: nothing to play (no clip)"));
  EXPECT_TRUE(log().Contains(LogLevel::Warning, "AudioSource on speaker: PlayOneShot without a clip"));
  EXPECT_TRUE(recorder().Records().empty());
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenTheSourceComesAliveWithAClip) {
  AudioClip* clip = MakeClip("intro", 2.0f);
  AudioSource* s = nullptr;
  {
    // As a content file builds it: fields first, hooks at the end of the scope.
    Runtime::ConstructionScope scope(rt());
    // MakeSource is no use here, since it switches play-on-awake off. The scope holds the hooks
    // back until it closes, so the clip set on the next line is already there when the source
    // wakes.
    s = rt().CreateObject("speaker")->AddComponent<AudioSource>();
    s->SetClip(clip);
  }
  EXPECT_TRUE(s->IsPlaying());

  // Outside a scope the hooks run during AddComponent, before a clip could be set, so there is
  // nothing to play.
  AudioSource* plain = rt().CreateObject("other")->AddComponent<AudioSource>();
  EXPECT_FALSE(plain->IsPlaying());  // no clip at its creation
}

TEST_F(AudioSourceTest, VolumeIsClampedAndChangesAreRecorded) {
  AudioSource* s = MakeSource(MakeClip("c", 1.0f));
  s->SetVolume(2.0f);
  EXPECT_FLOAT_EQ(s->Volume(), 1.0f);  // unchanged: nothing recorded
  s->SetVolume(-1.0f);
  EXPECT_FLOAT_EQ(s->Volume(), 0.0f);
  s->SetVolume(0.0f);
  // Three sets, one record: 2.0 clamps to the 1.0 it already had, -1.0 clamps to 0 and is a
  // change, and the last 0.0 changes nothing.
  ASSERT_EQ(recorder().Records().size(), 1u);
  EXPECT_EQ(recorder().Records()[0].event, SoundEvent::Volume);
  EXPECT_FLOAT_EQ(recorder().Records()[0].volume, 0.0f);
}

}  // namespace
}  // namespace eng
