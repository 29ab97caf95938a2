// The music and effect player: effect ids, reuse and clean-up of effect sources on real
// time, music by name and by clip, one-shots, the listener and the stored mute flag.

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/type_registry.h"
#include "framework/app/framework_types.h"
#include "framework/audio/yx_sound2d.h"
#include "framework/storage/game_prefs.h"
#include "framework/storage/pref_keys.h"
#include "sound_fixture.h"

namespace {

using sound_testing::SoundFixture;
using sound_testing::SoundHarness;

using SoundPlayer = SoundFixture;

// Drives the player's static calls against fake clips and checks the outcome in three places: the
// effect table looked up by id, the recorder's list of plays, and the components on the library
// object. This helper copies the source reference out of a table entry, or gives an empty one for
// an unknown id, so sources can be compared after their entries are gone. Time moves in two ways:
// Wait jumps real time without a frame, so clips end but no clean-up runs, while Advance and
// Frames also run delayed calls. Clips must be added before they are asked for by path.
eng::Ref<eng::AudioSource> SourceOf(int id) {
  const YxSound2D::PlayingEffectInfo* info = YxSound2D::FindEffect(id);
  return info ? info->Source : eng::Ref<eng::AudioSource>();
}

TEST_F(SoundPlayer, EffectIdsCountUpFrom1025AndAreNeverHandedOutTwice) {
  AddClip("Audio/a", 0.2f);
  YxSound2D* player = MakePlayer();
  EXPECT_EQ(YxSound2D::PlayEffect("Audio/a"), 1025);
  EXPECT_EQ(YxSound2D::PlayEffect("Audio/a"), 1026);
  Wait(0.5);
  // Both have ended: the oldest source is taken again, under a fresh id.
  const eng::Ref<eng::AudioSource> first = SourceOf(1025);
  EXPECT_EQ(YxSound2D::PlayEffect("Audio/a"), 1027);
  // Reuse moves the source to a new entry, so the old id stops resolving at once. That is why
  // `first` was fetched beforehand, and why the table still counts two entries, 1026 and 1027.
  EXPECT_EQ(YxSound2D::FindEffect(1025), nullptr);
  EXPECT_TRUE(SourceOf(1027) == first);
  EXPECT_EQ(YxSound2D::FindEffect(1027)->KeyEffectId, 1027);
  EXPECT_EQ(player->AllEffects().size(), 2u);

  // A path the loader does not know gives -1 and uses up no id: the next effect gets 1028,
  // directly after 1027.
  EXPECT_EQ(YxSound2D::PlayEffect("Audio/missing"), -1);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Warning, "YxSound2D: not found audio clip Audio/missing"));
  EXPECT_EQ(YxSound2D::PlayEffect("Audio/a"), 1028);

  // A play record keeps the id it started with, so 1025 is still listed although its table entry
  // has gone.
  std::vector<int> labelled;
  for (const eng::SoundRecord& r : PlaysOf("Audio/a")) labelled.push_back(r.id);
  EXPECT_EQ(labelled, (std::vector<int>{1025, 1026, 1027, 1028}));
}

TEST_F(SoundPlayer, AnEffectGetsItsLoopVolumeDelayAndKeyAndPlaysThroughItsDelay) {
  AddClip("Pack/Audio/a", 0.2f);
  MakePlayer();
  // The prefix is put in front of the requested path before the loader is asked, so "Audio/a"
  // finds the clip stored as "Pack/Audio/a", and the records carry that full name.
  YxSound2D::audioClipPathPrefix() = "Pack/";
  const int id = YxSound2D::PlayEffect("Audio/a", false, 0.4f, 0.5f, "Common:button");
  ASSERT_EQ(id, 1025);
  const std::vector<eng::SoundRecord> plays = PlaysOf("Pack/Audio/a");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].key, "Common:button");
  EXPECT_FLOAT_EQ(plays[0].volume, 0.4f);
  EXPECT_FLOAT_EQ(plays[0].delay, 0.5f);
  EXPECT_FALSE(plays[0].loop);
  Wait(0.6);
  EXPECT_TRUE(YxSound2D::IsPlaying(id));  // 0.5 s of delay, then 0.2 s of clip
  // Now 0.8 s after the call, past the end at 0.5 + 0.2 = 0.7 s.
  Wait(0.2);
  EXPECT_FALSE(YxSound2D::IsPlaying(id));

  const int looped = YxSound2D::PlayEffect("Audio/a", true);
  // Fifteen lengths of the 0.2 s clip, so only looping can keep it playing.
  Wait(3);
  EXPECT_TRUE(YxSound2D::IsPlaying(looped));
  EXPECT_TRUE(PlaysOf("Pack/Audio/a").back().loop);
}

// The clip does exist here, so each -1 comes from the absent player and not from a failed lookup.
// Callers may therefore use the static calls before a player is made.
TEST_F(SoundPlayer, WithoutAPlayerNothingStartsAndNothingFails) {
  eng::AudioClip* clip = AddClip("Audio/a", 1);
  EXPECT_EQ(YxSound2D::Instance(), nullptr);
  EXPECT_EQ(YxSound2D::PlayEffect("Audio/a"), -1);
  EXPECT_EQ(YxSound2D::PlayEffect(clip), -1);
  YxSound2D::PlayEffectOneShot("Audio/a");
  YxSound2D::PlayBackgroundMusic(clip);
  YxSound2D::PauseBackgroundMusic();
  YxSound2D::ResumeBackgroundMusic();
  YxSound2D::StopEffect(1025);
  YxSound2D::StopAllEffect();
  YxSound2D::PauseEffect(1025);
  EXPECT_FALSE(YxSound2D::IsPlaying(1025));
  EXPECT_EQ(YxSound2D::FindEffect(1025), nullptr);
  EXPECT_TRUE(recorder().Plays().empty());
  // An absent player is passed over silently, unlike a missing clip, which logs a warning.
  EXPECT_EQ(log().Count(eng::LogLevel::Warning), 0u);
}

// One row of the clean-up table. The first two effects are the same in each row; only the third
// differs, by its length or by being paused, and third_kept says whether its entry and source
// should survive.
struct CleanupCase {
  const char* name;
  float third_length;
  bool pause_third;
  bool third_kept;
};

TEST(SoundPlayerCleanup, EverySecondDestroysOnlyExtraSourcesThatAreDone) {
  const CleanupCase cases[] = {
      {"the third has ended", 0.3f, false, false},
      {"the third still plays", 5.0f, false, true},
      {"the third is paused", 0.3f, true, true},
  };
  for (const CleanupCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A harness of its own for each row, so that the clock, the effect table and the sources start
    // afresh.
    SoundHarness h;
    h.AddClip("Audio/short", 0.3f);
    h.AddClip("Audio/third", c.third_length);
    YxSound2D* player = h.MakePlayer();
    const int a = YxSound2D::PlayEffect("Audio/short");
    const int b = YxSound2D::PlayEffect("Audio/short");
    const int third = YxSound2D::PlayEffect("Audio/third");
    // No time has passed between the three calls, so none can reuse a source. The first two
    // sources made form the pool, and the third is an extra one.
    EXPECT_TRUE(YxSound2D::FindEffect(a)->IsInPool);
    EXPECT_TRUE(YxSound2D::FindEffect(b)->IsInPool);
    EXPECT_FALSE(YxSound2D::FindEffect(third)->IsInPool);
    EXPECT_EQ(h.SourceCount(), 4u);  // the music source and three effect sources
    // Held at its start, the 0.3 s clip never reaches its end. The clean-up must tell "paused"
    // from "done", although neither is playing.
    if (c.pause_third) YxSound2D::PauseEffect(third);

    h.Advance(0.9f);  // before the first clean-up second
    // The short clips ended at 0.3 s, yet their entries are still there: ending alone removes
    // nothing, only the clean-up does.
    EXPECT_EQ(player->AllEffects().size(), 3u);
    // 0.9 + 0.3 = 1.2 s, so one clean-up has run. The two pool entries outlive it in each row even
    // though they are done.
    h.Advance(0.3f);
    EXPECT_EQ(player->AllEffects().size(), c.third_kept ? 3u : 2u);
    EXPECT_NE(YxSound2D::FindEffect(a), nullptr);
    EXPECT_NE(YxSound2D::FindEffect(b), nullptr);
    EXPECT_EQ(YxSound2D::FindEffect(third) != nullptr, c.third_kept);
    EXPECT_EQ(h.SourceCount(), c.third_kept ? 4u : 3u);
  }
}

TEST_F(SoundPlayer, StoppingKeepsThePoolSourcesAndDestroysTheOthers) {
  AddClip("Audio/long", 10);
  YxSound2D* player = MakePlayer();
  std::vector<int> ids;
  // All four start at the same moment and last 10 s, so each needs its own source: two for the
  // pool and two extra, which with the music source makes five.
  for (int i = 0; i < 4; ++i) ids.push_back(YxSound2D::PlayEffect("Audio/long"));
  ASSERT_EQ(SourceCount(), 5u);

  YxSound2D::StopEffect(ids[0]);  // a pool entry stays, silent and without a clip
  ASSERT_NE(YxSound2D::FindEffect(ids[0]), nullptr);
  EXPECT_FALSE(YxSound2D::IsPlaying(ids[0]));
  EXPECT_EQ(SourceOf(ids[0])->Clip(), nullptr);
  YxSound2D::StopEffect(ids[3]);  // any other entry goes with its source
  EXPECT_EQ(YxSound2D::FindEffect(ids[3]), nullptr);
  // Ids that match no entry are ignored, including the -1 that a failed PlayEffect returns.
  YxSound2D::StopEffect(-1);
  YxSound2D::StopEffect(99999);
  // A frame is run before counting so that the destruction of the source has taken effect: 5 - 1 =
  // 4.
  Frames(1);
  EXPECT_EQ(SourceCount(), 4u);

  // Of the three entries left, only ids[2] lies outside the pool, so the music source and two pool
  // sources remain.
  YxSound2D::StopAllEffect();
  Frames(1);
  EXPECT_EQ(player->AllEffects().size(), 2u);
  EXPECT_NE(YxSound2D::FindEffect(ids[0]), nullptr);
  EXPECT_NE(YxSound2D::FindEffect(ids[1]), nullptr);
  for (int id : ids) EXPECT_FALSE(YxSound2D::IsPlaying(id)) << id;
  EXPECT_EQ(SourceCount(), 3u);
}

// gap is the real time in seconds between two plays of the same clip; same_source says whether the
// second play should get the first one's source.
struct ReuseCase {
  double gap;
  bool same_source;
};

TEST(SoundPlayerReuse, ASourceIsTakenAgainOnlyOnceMoreThanATenthOfASecondHasPassed) {
  const ReuseCase cases[] = {{0.05, false}, {0.2, true}};
  for (const ReuseCase& c : cases) {
    SCOPED_TRACE(c.gap);
    SoundHarness h;
    // At 0.01 s the clip is over after either gap, so the results differ only by the tenth of a
    // second: 0.05 s is too soon and adds a second source, 0.2 s is enough.
    h.AddClip("Audio/tick", 0.01f);
    YxSound2D* player = h.MakePlayer();
    const eng::Ref<eng::AudioSource> first = SourceOf(YxSound2D::PlayEffect("Audio/tick"));
    h.Wait(c.gap);  // the tick has ended either way
    const eng::Ref<eng::AudioSource> second = SourceOf(YxSound2D::PlayEffect("Audio/tick"));
    EXPECT_EQ(second == first, c.same_source);
    EXPECT_EQ(player->AllEffects().size(), c.same_source ? 1u : 2u);
  }
}

TEST_F(SoundPlayer, APausedEffectKeepsItsSourceUntilItIsResumed) {
  AddClip("Audio/voice", 1);
  MakePlayer();
  const int voice = YxSound2D::PlayEffect("Audio/voice");
  Wait(0.4);
  YxSound2D::PauseEffect(voice);
  // IsPlaying is false for a held effect just as for a finished one; IsPause is what tells them
  // apart.
  EXPECT_TRUE(YxSound2D::FindEffect(voice)->IsPause);
  EXPECT_FALSE(YxSound2D::IsPlaying(voice));
  // Far longer than the 1 s clip. If reuse went by elapsed time or by IsPlaying alone, the next
  // effect would take the paused source and the voice could not be resumed.
  Wait(5);
  const int other = YxSound2D::PlayEffect("Audio/voice");
  ASSERT_NE(YxSound2D::FindEffect(voice), nullptr);
  EXPECT_FALSE(SourceOf(other) == SourceOf(voice));

  YxSound2D::ResumeEffect(voice);
  EXPECT_FALSE(YxSound2D::FindEffect(voice)->IsPause);
  EXPECT_TRUE(YxSound2D::IsPlaying(voice));
  // 0.4 s was heard before the pause, so this reaches 0.9 s of the 1 s clip, and the next 0.2 s
  // passes its end. The 5 s spent paused do not count.
  Wait(0.5);  // it goes on from where it was held
  EXPECT_TRUE(YxSound2D::IsPlaying(voice));
  Wait(0.2);
  EXPECT_FALSE(YxSound2D::IsPlaying(voice));
}

TEST_F(SoundPlayer, MuteIsStoredSavedAppliedAndAnnounced) {
  // Written before the player exists: the player reads the stored flag while it is being added, so
  // nothing is audible even before a frame has run.
  GamePrefs().SetInt(pref_keys::kSoundMute, 1);
  GamePrefs().Save();
  AddClip("Audio/a", 5);
  MakePlayer();
  EXPECT_TRUE(YxSound2D::Mute());
  EXPECT_FLOAT_EQ(ListenerVolume(), 0.0f);  // before the first frame
  const int id = YxSound2D::PlayEffect("Audio/a");
  // Mute acts on the listener and not on the effects. The effect still starts and gets an id, and
  // becomes audible at full volume as soon as the mute is lifted.
  EXPECT_FLOAT_EQ(eng::AudioSystem::Of(rt()).HeardVolume(*SourceOf(id)), 0.0f);

  std::vector<bool> announced;
  YxSound2D::OnMuteCallback().Add([&](bool mute) { announced.push_back(mute); });
  YxSound2D::SetMute(false);
  EXPECT_FALSE(YxSound2D::Mute());
  // SetMute saves by itself; no separate Save call is needed for the value to last.
  EXPECT_EQ(GamePrefs().SavedValue(pref_keys::kSoundMute), eng::PrefValue(0));
  EXPECT_FLOAT_EQ(ListenerVolume(), 1.0f);
  EXPECT_FLOAT_EQ(eng::AudioSystem::Of(rt()).HeardVolume(*SourceOf(id)), 1.0f);
  YxSound2D::SetMute(true);
  EXPECT_EQ(GamePrefs().SavedValue(pref_keys::kSoundMute), eng::PrefValue(1));
  EXPECT_FLOAT_EQ(ListenerVolume(), 0.0f);
  EXPECT_EQ(announced, (std::vector<bool>{false, true}));

  // The last call muted the sound, so the new player must come up muted from the saved value
  // alone.
  Relaunch();
  MakePlayer();
  EXPECT_FLOAT_EQ(ListenerVolume(), 0.0f);
}

TEST_F(SoundPlayer, MusicByNameStartsOnceAndThatNameDoesNotUndoAPause) {
  AddClip("Audio/BGM_001", 10);
  YxSound2D* player = MakePlayer();
  YxSound2D::PlayBackgroundMusic("Audio/BGM_001");
  // The name is already the current music, so this request is skipped instead of starting the clip
  // again.
  YxSound2D::PlayBackgroundMusic("Audio/BGM_001");
  ASSERT_EQ(PlaysOf("Audio/BGM_001").size(), 1u);
  EXPECT_TRUE(PlaysOf("Audio/BGM_001")[0].loop);
  // Two and a half lengths of the 10 s clip, so the music must have looped.
  Wait(25);
  EXPECT_TRUE(player->BackgroundSource()->IsPlaying());

  YxSound2D::PauseBackgroundMusic();
  // The skip goes by name and does not look at whether the music is playing, so asking again
  // cannot lift a pause. ResumeBackgroundMusic does, and without a new play record.
  YxSound2D::PlayBackgroundMusic("Audio/BGM_001");
  EXPECT_FALSE(player->BackgroundSource()->IsPlaying());
  YxSound2D::ResumeBackgroundMusic();
  EXPECT_TRUE(player->BackgroundSource()->IsPlaying());
  EXPECT_EQ(PlaysOf("Audio/BGM_001").size(), 1u);
}

TEST_F(SoundPlayer, AMissingMusicLeavesTheMusicPlayingAndIsTriedAgainLater) {
  AddClip("Audio/BGM_001", 10);
  YxSound2D* player = MakePlayer();
  YxSound2D::PlayBackgroundMusic("Audio/BGM_001");
  // A failed lookup must change neither the source nor the remembered name. If the missing name
  // were remembered, the later request would be skipped as already current.
  YxSound2D::PlayBackgroundMusic("Audio/BGM_002");
  EXPECT_TRUE(log().Contains(eng::LogLevel::Info, "YxSound2D: not found audio clip Audio/BGM_002"));
  EXPECT_EQ(player->BackgroundSource()->Clip()->GetName(), "Audio/BGM_001");
  EXPECT_TRUE(player->BackgroundSource()->IsPlaying());

  AddClip("Audio/BGM_002", 10);
  YxSound2D::PlayBackgroundMusic("Audio/BGM_002");
  EXPECT_EQ(player->BackgroundSource()->Clip()->GetName(), "Audio/BGM_002");
  EXPECT_EQ(PlaysOf("Audio/BGM_002").size(), 1u);
}

TEST_F(SoundPlayer, MusicStartedByClipIsRememberedSoARequestByNameForOtherMusicIsNotSkipped) {
  AddClip("Audio/BGM_001", 10);
  eng::AudioClip* dance = AddClip("Audio/BGM_002", 10);
  YxSound2D* player = MakePlayer();
  YxSound2D::PlayBackgroundMusic("Audio/BGM_001");
  // Starting by clip also updates the remembered name, taken from the clip; the fixture names
  // clips by their path, so both ways of starting agree.
  YxSound2D::PlayBackgroundMusic(dance, 0.5f);
  EXPECT_EQ(player->BackgroundSource()->Clip(), dance);
  EXPECT_FLOAT_EQ(player->BackgroundSource()->Volume(), 0.5f);

  // With a stale name this would count as already playing and the dance would go on. It starts
  // again instead, giving a second record.
  YxSound2D::PlayBackgroundMusic("Audio/BGM_001");
  EXPECT_EQ(player->BackgroundSource()->Clip()->GetName(), "Audio/BGM_001");
  EXPECT_EQ(PlaysOf("Audio/BGM_001").size(), 2u);

  YxSound2D::PlayBackgroundMusic(dance);
  YxSound2D::PlayBackgroundMusic("Audio/BGM_002");  // already the music: skipped
  // Both records come from the two starts by clip; the request by name added none.
  EXPECT_EQ(PlaysOf("Audio/BGM_002").size(), 2u);
}

TEST_F(SoundPlayer, NewMusicOverPausedMusicStartsFromItsBeginning) {
  AddClip("Audio/BGM_001", 10);
  AddClip("Audio/BGM_002", 10);
  YxSound2D* player = MakePlayer();
  YxSound2D::PlayBackgroundMusic("Audio/BGM_001");
  Wait(3);
  YxSound2D::PauseBackgroundMusic();
  YxSound2D::PlayBackgroundMusic("Audio/BGM_002");
  EXPECT_TRUE(player->BackgroundSource()->IsPlaying());
  // The 3 s position of the paused music is not carried over to the new clip.
  EXPECT_FLOAT_EQ(player->BackgroundSource()->Time(), 0.0f);
}

TEST_F(SoundPlayer, AOneShotPlaysOverTheMusicSourceWithoutAnId) {
  AddClip("Audio/camera", 0.3f);
  YxSound2D* player = MakePlayer();
  YxSound2D::PlayEffectOneShot("Audio/camera", 0.5f);
  const std::vector<eng::SoundRecord> plays = PlaysOf("Audio/camera");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].event, eng::SoundEvent::PlayOneShot);
  // One-shots share the music source, and the given volume belongs to the shot. They leave no
  // table entry, so they cannot be stopped by id.
  EXPECT_EQ(plays[0].source, player->BackgroundSource()->InstanceId());
  EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
  EXPECT_TRUE(player->AllEffects().empty());

  YxSound2D::PlayEffectOneShot("Audio/none");
  EXPECT_TRUE(log().Contains(eng::LogLevel::Warning, "YxSound2D: not found audio clip Audio/none"));
  // Neither one-shot used up an id, so the first ordinary effect still gets 1025.
  EXPECT_EQ(YxSound2D::PlayEffect("Audio/camera"), 1025);
}

TEST_F(SoundPlayer, TheListenerComesWithThePlayerAndCanBeSwitchedOffAndOn) {
  YxSound2D* player = MakePlayer();
  ASSERT_NE(player->Listener(), nullptr);
  EXPECT_EQ(library->GetComponents<eng::AudioListener>().size(), 1u);
  YxSound2D::RemoveAudioListener();
  // The player lets go of the listener at once, but the component is counted only after a frame,
  // once its removal has taken effect.
  EXPECT_EQ(player->Listener(), nullptr);
  Frames(1);
  EXPECT_TRUE(library->GetComponents<eng::AudioListener>().empty());
  YxSound2D::CreateAudioListener();
  // A second call while a listener exists adds nothing.
  YxSound2D::CreateAudioListener();
  EXPECT_EQ(library->GetComponents<eng::AudioListener>().size(), 1u);
}

TEST_F(SoundPlayer, ASecondPlayerDoesNothing) {
  YxSound2D* first = MakePlayer();
  eng::Object* other = rt().CreateObject("Other");
  YxSound2D* second = other->AddComponent<YxSound2D>();
  // Gives both players a frame in which to start before checking that the second made no
  // components.
  Frames(1);
  EXPECT_EQ(YxSound2D::Instance(), first);
  EXPECT_TRUE(other->GetComponents<eng::AudioSource>().empty());
  EXPECT_TRUE(other->GetComponents<eng::AudioListener>().empty());
  EXPECT_EQ(second->BackgroundSource(), nullptr);
  // Only the first player schedules the clean-up.
  EXPECT_TRUE(first->IsInvoking("CheckEffectAudioSource"));
  EXPECT_FALSE(second->IsInvoking("CheckEffectAudioSource"));
}

// The clean-up is scheduled under its text name, so renaming the method without its registration
// would not show up when compiling. This looks it up the same way.
TEST(FrameworkTypes, ThePlayerIsRegisteredWithItsCleanupCallableByName) {
  eng::TypeRegistry types;
  RegisterFrameworkTypes(types);
  const eng::TypeInfo* info = types.Find("YxSound2D");
  ASSERT_NE(info, nullptr);
  EXPECT_NE(info->FindMethod("CheckEffectAudioSource"), nullptr);
}

}  // namespace
