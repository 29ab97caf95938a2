// Sounds by key of the real sound table: the row's clips, delay, loop and volume, mutual
// exclusion, the ids kept per key, play-once-per-interval, one-shots, sounds on an object's
// own sources, and the particle sound keys.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "catalogue/sound_template.h"
#include "engine/audio/audio_source.h"
#include "engine/fx/fx_types.h"
#include "engine/fx/particle_system.h"
#include "engine/res/resources.h"
#include "engine/testing/temp_folder.h"
#include "framework/behaviours/small_behaviours.h"
#include "framework/utils/common.h"
#include "sound_fixture.h"

namespace {

using sound_testing::SoundHarness;

// Every clip the sound table names, one second long, and the player.
class KeyHarness : public SoundHarness {
 public:
  // A row's Name can list several clips separated by colons. For "a:b:c" the loop adds a and b,
  // and the call after it adds the rest, c; a name without a colon skips the loop and is added
  // whole.
  KeyHarness() {
    for (const SoundTemplate& row : SoundTemplate::Dic()) {
      std::size_t begin = 0;
      for (std::size_t end; (end = row.Name.find(':', begin)) != std::string::npos; begin = end + 1)
        AddClip("Audio/" + row.Name.substr(begin, end - begin), 1);
      AddClip("Audio/" + row.Name.substr(begin), 1);
    }
    MakePlayer();
  }
  // The level of the first log record with exactly this text; Error when there is none.
  eng::LogLevel LevelOf(const std::string& text) {
    // The first match decides, so a later record with the same text and another level goes
    // unnoticed. ADD_FAILURE marks the test as failed but does not leave the function, hence the
    // return after it.
    for (const eng::LogRecord& r : log().Records())
      if (r.text == text) return r.level;
    ADD_FAILURE() << "not logged: " << text;
    return eng::LogLevel::Error;
  }
  // Returns copies in the order of the plays. A refused request leaves no record, so the tests use
  // the size of this list to prove that nothing was started.
  std::vector<eng::SoundRecord> PlaysOfKey(const std::string& key) {
    std::vector<eng::SoundRecord> found;
    for (const eng::SoundRecord& r : recorder().Plays())
      if (r.key == key) found.push_back(r);
    return found;
  }
};

// The harness is a class of its own so that table-driven tests can build a new one for each case,
// while the tests on this fixture get one each.
class SoundByKey : public ::testing::Test, public KeyHarness {};

// Builds a row that is not in the table, for the calls that accept one as their last argument.
// Fields not set here keep their defaults.
SoundTemplate Row(std::string key, std::string name, std::string mutexAndStop = {}) {
  SoundTemplate row;
  row.key = std::move(key);
  row.Name = std::move(name);
  row.MutexAndStopSoundID = std::move(mutexAndStop);
  row.Volume = 1;
  return row;
}

TEST_F(SoundByKey, AKeyPlaysItsClipAndKeepsTheIdForQueriesByKey) {
  const int id = Common::PlaySoundEffect("Common:button");
  // The first id a new player gives out is 1025, and the next play gets 1026.
  ASSERT_EQ(id, 1025);
  const std::vector<eng::SoundRecord> plays = PlaysOfKey("Common:button");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].clip, "Audio/button");
  EXPECT_EQ(plays[0].id, id);
  EXPECT_TRUE(Common::IsPlaySoundEffect("Common:button"));
  ASSERT_NE(Common::FindSound("Common:button"), nullptr);
  EXPECT_EQ(Common::FindSound("Common:button")->KeyEffectId, id);
  // The lookup by id and the lookup by key lead to the same record, so a change made through one
  // is seen through the other.
  EXPECT_EQ(Common::FindSound(id), Common::FindSound("Common:button"));

  Common::PauseEffect("Common:button");
  // A paused sound does not count as playing, but its record is kept, which is what lets
  // ResumeEffect carry on with the same id.
  EXPECT_TRUE(Common::FindSound(id)->IsPause);
  EXPECT_FALSE(Common::IsPlaySoundEffect(id));
  Common::ResumeEffect("Common:button");
  EXPECT_TRUE(Common::IsPlaySoundEffect("Common:button"));
  Common::StopSoundEffect("Common:button");
  EXPECT_FALSE(Common::IsPlaySoundEffect("Common:button"));

  // A key never played has no id: every operation by key does nothing.
  Common::StopSoundEffect("Common:close");
  Common::PauseEffect("Common:close");
  Common::ResumeEffect("Common:close");
  EXPECT_FALSE(Common::IsPlaySoundEffect("Common:close"));
  EXPECT_EQ(Common::FindSound("Common:close"), nullptr);
  // The next id in line shows that the operations on the unplayed key used none up.
  EXPECT_EQ(Common::PlaySoundEffect("Common:close"), 1026);
}

// A row of the sound table with the settings it should apply and two moments that pin down the end
// of its clip.
struct RowCase {
  const char* key;
  float delay;
  bool loop;
  float playing_at;   // real seconds after the request
  float silent_at;    // < 0: never (a loop)
};

// Each clip lasts 1 s, so a sound ends at its delay plus 1. For "Home:005" that is 2 + 1 = 3 s,
// checked by playing at 2.9 s and silent at 3.1 s. The loop still plays after 30 s.
TEST(SoundByKeyRows, TheRowsDelayLoopAndVolumeAreApplied) {
  const RowCase cases[] = {
      {"Common:001", 0.0f, false, 0.9f, 1.1f},
      {"Home:005", 2.0f, false, 2.9f, 3.1f},
      {"P001:002", 3.0f, false, 3.9f, 4.1f},
      {"Particles:water", 0.0f, true, 30.0f, -1.0f},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.key);
    // A new harness for each case restarts the time and empties the recorder, so the plays of one
    // row cannot affect the next.
    KeyHarness h;
    const int id = Common::PlaySoundEffect(c.key);
    const std::vector<eng::SoundRecord> plays = h.PlaysOfKey(c.key);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_FLOAT_EQ(plays[0].delay, c.delay);
    EXPECT_EQ(plays[0].loop, c.loop);
    EXPECT_FLOAT_EQ(plays[0].volume, 1.0f);
    // substr(6) cuts off the leading "Audio/", as the table holds the bare clip names.
    EXPECT_NE(SoundTemplate::Tem(c.key)->Name.find(plays[0].clip.substr(6)), std::string::npos);
    h.Wait(c.playing_at);
    EXPECT_TRUE(Common::IsPlaySoundEffect(id));
    if (c.silent_at >= 0) {
      // Wait takes a duration, not a point in time, so the step from 2.9 s to 3.1 s is passed as
      // their difference.
      h.Wait(c.silent_at - c.playing_at);
      EXPECT_FALSE(Common::IsPlaySoundEffect(id));
    }
  }
}

TEST_F(SoundByKey, TheFullFormTakesItsOwnDelayLoopAndVolume) {
  // The null last argument leaves the row to be looked up by key; the delay, loop and volume still
  // come from the call and not from that row.
  const int id = Common::PlaySoundEffect("Common:button", 0.5f, true, 0.3f, false, nullptr);
  const std::vector<eng::SoundRecord> plays = PlaysOfKey("Common:button");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_FLOAT_EQ(plays[0].delay, 0.5f);
  EXPECT_TRUE(plays[0].loop);
  EXPECT_FLOAT_EQ(plays[0].volume, 0.3f);
  EXPECT_EQ(plays[0].id, id);
}

TEST_F(SoundByKey, OneOfTheRowsClipsIsDrawnEachTime) {
  const std::set<std::string> names = {"Audio/Princess_001", "Audio/Princess_002", "Audio/Princess_003",
                                       "Audio/Prince_001", "Audio/prince_002"};
  std::set<std::string> drawn;
  // If the 5 clips are drawn evenly, the chance that a given one is never drawn in 200 tries is
  // 0.8 to the power of 200, about 4e-20, so the test does not depend on luck.
  for (int i = 0; i < 200; ++i) {
    Common::PlaySoundEffect("Home:001");
    // Ends each sound before the next draw, so that 200 sounds do not pile up.
    YxSound2D::StopAllEffect();
  }
  for (const eng::SoundRecord& r : PlaysOfKey("Home:001")) drawn.insert(r.clip);
  EXPECT_EQ(drawn, names);
}

// One way of asking for a sound and the log level it uses for an unknown key. Operations that
// return no id give back -1 in their lambda, so that one check fits all cases.
struct MissingCase {
  const char* operation;
  std::function<int()> call;
  eng::LogLevel level;
};

TEST(SoundByKeyMissing, AKeyWithoutARowLogsAndDoesNothing) {
  // The lambdas run inside the loop, after that round's harness exists. The levels differ: the
  // interval and 3D forms log the unknown key as information, the others as a warning.
  const MissingCase cases[] = {
      {"PlaySoundEffect", [] { return Common::PlaySoundEffect("Nope:001"); }, eng::LogLevel::Warning},
      {"full form", [] { return Common::PlaySoundEffect("Nope:001", 0, false, 1, false, nullptr); },
       eng::LogLevel::Warning},
      {"PlaySoundEffectOneShot", [] { Common::PlaySoundEffectOneShot("Nope:001"); return -1; },
       eng::LogLevel::Warning},
      {"PlaySoundEffectByInterval", [] { return Common::PlaySoundEffectByInterval("Nope:001", 1); },
       eng::LogLevel::Info},
      {"PlaySoundEffect3D",
       [] {
         // The object is created in the runtime current at the time of the call, which is the one
         // of that round's harness.
         Common::PlaySoundEffect3D(eng::Runtime::Current()->CreateObject("Tool"), "Nope:001", false, 1, 10, 1, 0, 0);
         return -1;
       },
       eng::LogLevel::Info},
  };
  for (const MissingCase& c : cases) {
    SCOPED_TRACE(c.operation);
    KeyHarness h;
    EXPECT_EQ(c.call(), -1);
    EXPECT_EQ(h.LevelOf("not found SoundEffect key:Nope:001"), c.level);
    EXPECT_TRUE(h.recorder().Plays().empty());
    EXPECT_EQ(Common::PlaySoundEffect("Common:button"), 1025);  // no id was used
  }
}

TEST_F(SoundByKey, AMissingClipOrAnEmptyClipNameStartsNothingAndKeepsNoId) {
  // The row stays in the table while its clip is gone, so the failure comes from loading and not
  // from the lookup by key.
  clips.erase("Audio/button");
  EXPECT_EQ(Common::PlaySoundEffect("Common:button"), -1);
  EXPECT_EQ(LevelOf("YxSound2D: not found audio clip Audio/button"), eng::LogLevel::Warning);
  EXPECT_EQ(Common::FindSound("Common:button"), nullptr);

  const SoundTemplate empty = Row("Test:empty", "");
  // With its own row passed in, the key needs no entry in the table; the failure is due to the
  // empty clip name.
  EXPECT_EQ(Common::PlaySoundEffect("Test:empty", 0, false, 1, false, &empty), -1);
  EXPECT_EQ(LevelOf("播放声音失败: Test:empty"), eng::LogLevel::Warning);
  EXPECT_TRUE(recorder().Plays().empty());
}

TEST_F(SoundByKey, EverySelfExclusiveRowIsRefusedWhileItPlaysAndPlaysAgainAfterwards) {
  std::vector<std::string> selfExclusive;
  for (const SoundTemplate& row : SoundTemplate::Dic())
    if (row.MutexSoundID == row.key) selfExclusive.push_back(row.key);
  // The exact count keeps the loop from passing on an empty list, and it has to be adjusted when
  // self-exclusive rows are added to or removed from the table.
  ASSERT_EQ(selfExclusive.size(), 21u);
  for (const std::string& key : selfExclusive) {
    SCOPED_TRACE(key);
    const int first = Common::PlaySoundEffect(key);
    ASSERT_NE(first, -1);
    // Halfway through the 1 s clip the first sound is still playing, so the second request is
    // refused, logged as information, and given no id.
    Wait(0.5);
    EXPECT_EQ(Common::PlaySoundEffect(key), -1);
    EXPECT_EQ(LevelOf("播放声音失败[被互斥掉了!]: " + key), eng::LogLevel::Info);
    EXPECT_EQ(PlaysOfKey(key).size(), 1u);
    EXPECT_TRUE(Common::IsPlaySoundEffect(first));  // nothing was stopped either
    // 0.5 s + 0.6 s = 1.1 s, just past the end of the clip. The new id must be larger than the
    // first, which also rules out -1.
    Wait(0.6);
    EXPECT_GT(Common::PlaySoundEffect(key), first);
  }
}

TEST_F(SoundByKey, AnExclusionListedKeyRefusesThePlayAndAStopListStopsItsKeysFirst) {
  // "Home:007" is refused while "P002:002" plays, its delay of 3 s included.
  const int voice = Common::PlaySoundEffect("P002:002");
  // After 2 s the voice is still waiting out its delay, and it blocks the other key all the same.
  Wait(2);
  EXPECT_EQ(Common::PlaySoundEffect("Home:007"), -1);
  Common::StopSoundEffect(voice);
  // It stops "P002:003", a key without a row, which a full-form play can still hold.
  const SoundTemplate held = Row("P002:003", "button");
  // It loops, so it cannot have ended by itself before "Home:007" is requested; its silence
  // afterwards is the work of the stop list.
  const int other = Common::PlaySoundEffect("P002:003", 0, true, 1, false, &held);
  ASSERT_TRUE(Common::IsPlaySoundEffect("P002:003"));
  const int id = Common::PlaySoundEffect("Home:007");
  EXPECT_NE(id, -1);
  EXPECT_FALSE(Common::IsPlaySoundEffect(other));
  EXPECT_TRUE(Common::IsPlaySoundEffect("Home:007"));

  // The stop list works for any row handed in.
  const SoundTemplate stopper = Row("Test:stopper", "close", "Home:007,Common:button");
  Common::PlaySoundEffect("Common:button");
  Common::PlaySoundEffect("Test:stopper", 0, false, 1, false, &stopper);
  EXPECT_FALSE(Common::IsPlaySoundEffect("Home:007"));
  EXPECT_FALSE(Common::IsPlaySoundEffect("Common:button"));
  EXPECT_TRUE(Common::IsPlaySoundEffect("Test:stopper"));
}

TEST(SoundByKeyInterval, AKeyPlaysAtMostOncePerInterval) {
  struct Try {
    double at;
    bool plays;
  };
  // With an interval of 2 s, exactly 2.0 s after a play is still too early and 2.5 s is enough.
  // From there 4.4 s is 1.9 s later and refused, 4.6 s is 2.1 s later and plays. The refusal at
  // 4.4 s did not move the start of the interval.
  const Try tries[] = {{0.0, true}, {1.0, false}, {2.0, false}, {2.5, true}, {4.4, false}, {4.6, true}};
  KeyHarness h;
  double now = 0;
  for (const Try& t : tries) {
    SCOPED_TRACE(t.at);
    // The times in the table count from the start, so the step to the next one is the difference
    // to the last.
    h.Wait(t.at - now);
    now = t.at;
    EXPECT_EQ(Common::PlaySoundEffectByInterval("Common:button", 2) != -1, t.plays);
  }
  EXPECT_EQ(h.PlaysOfKey("Common:button").size(), 3u);
}

TEST_F(SoundByKey, ARefusedTryStillCountsForTheInterval) {
  Common::PlaySoundEffect("Common:007");
  Wait(0.5);
  // The interval lets this first try through, and the row's exclusion then refuses it. The time of
  // the try is noted nevertheless.
  EXPECT_EQ(Common::PlaySoundEffectByInterval("Common:007", 1), -1);  // refused: it still plays
  Wait(0.7);  // it has ended, but the try at 0.5 s counts
  EXPECT_EQ(Common::PlaySoundEffectByInterval("Common:007", 1), -1);
  // The time is now 1.6 s, which is 1.1 s after the try at 0.5 s, so the sound plays. The try at
  // 1.2 s was stopped by the interval itself and does not count, or 0.4 s would be too short.
  Wait(0.4);
  EXPECT_NE(Common::PlaySoundEffectByInterval("Common:007", 1), -1);
}

TEST_F(SoundByKey, AOneShotKeepsNoIdAndLeavesTheKeysEarlierIdInPlace) {
  Common::PlaySoundEffectOneShot("Common:popup");
  ASSERT_EQ(PlaysOfKey("Common:popup").size(), 1u);
  EXPECT_EQ(PlaysOfKey("Common:popup")[0].event, eng::SoundEvent::PlayOneShot);
  EXPECT_FALSE(Common::IsPlaySoundEffect("Common:popup"));
  EXPECT_EQ(Common::FindSound("Common:popup"), nullptr);

  const int id = Common::PlaySoundEffect("Common:popup");
  // Places the one-shot at 0.8 s, so that it overlaps the end of the first play and outlasts it.
  Wait(0.8);
  Common::PlaySoundEffectOneShot("Common:popup");
  // The one-shot does not replace the id stored for the key, so operations by key still reach the
  // earlier play.
  EXPECT_EQ(Common::FindSound("Common:popup")->KeyEffectId, id);
  Wait(0.3);  // the earlier play has ended; the one-shot still sounds, but has no id
  EXPECT_FALSE(Common::IsPlaySoundEffect("Common:popup"));
}

TEST_F(SoundByKey, ASoundOnAnObjectUsesItsOwnSourceAndTheCallersSettings) {
  eng::Object* tool = rt().CreateObject("Tool");
  // The numbers are the minimum and maximum distance, the volume, the delay and the index of the
  // source. The object has no source yet, so one is added.
  Common::PlaySoundEffect3D(tool, "Particles:water", false, 2, 20, 0.7f, 0.25f, 0);
  ASSERT_EQ(tool->GetComponents<eng::AudioSource>().size(), 1u);
  eng::AudioSource* source = tool->GetComponents<eng::AudioSource>()[0];
  EXPECT_EQ(source->Clip()->GetName(), "Audio/Particles_water");
  EXPECT_FALSE(source->Loop());  // the row's loop is not used
  EXPECT_FLOAT_EQ(source->Volume(), 0.7f);
  EXPECT_EQ(source->RolloffMode(), eng::AudioRolloff::Linear);
  EXPECT_FLOAT_EQ(source->MinDistance(), 2);
  EXPECT_FLOAT_EQ(source->MaxDistance(), 20);
  EXPECT_FLOAT_EQ(source->SpatialBlend(), 0);
  ASSERT_EQ(PlaysOfKey("Particles:water").size(), 1u);
  EXPECT_FLOAT_EQ(PlaysOfKey("Particles:water")[0].delay, 0.25f);
  EXPECT_FALSE(Common::IsPlaySoundEffect("Particles:water"));  // no id

  // No exclusion: a self-exclusive key plays again at once; an index past the sources adds one.
  Common::PlaySoundEffect3D(tool, "Particles:finger", true, 1, 10, 1, 0, 0);
  // Index 5 lies past the single source, so one source is added at index 1; the gap up to 5 is not
  // filled. The two finger sounds loop, so they are still playing at the checks below.
  Common::PlaySoundEffect3D(tool, "Particles:finger", true, 1, 10, 1, 0, 5);
  EXPECT_EQ(PlaysOfKey("Particles:finger").size(), 2u);
  // The list is fetched again because the call above added a source to the object.
  const std::vector<eng::AudioSource*> sources = tool->GetComponents<eng::AudioSource>();
  ASSERT_EQ(sources.size(), 2u);

  // An index past the two sources stops nothing.
  Common::StopSoundEffect3D(tool, 7);
  EXPECT_TRUE(sources[0]->IsPlaying() && sources[1]->IsPlaying());
  Common::StopSoundEffect3D(tool, 1);
  EXPECT_TRUE(sources[0]->IsPlaying());
  EXPECT_FALSE(sources[1]->IsPlaying());
  Common::PlaySoundEffect3D(tool, "Particles:finger", true, 1, 10, 1, 0, 1);
  // The index -1 stops all sources of the object. The second one was started again just before, so
  // both have something to stop.
  Common::StopSoundEffect3D(tool, -1);
  EXPECT_FALSE(sources[0]->IsPlaying() || sources[1]->IsPlaying());
}

// A path with the key and the clip expected from it. Key and clip need not share a name:
// changedress plays change001.
struct ParticleCase {
  const char* path;
  const char* key;
  const char* clip;
};

TEST_F(SoundByKey, AParticleEffectsSoundIsKeyedByTheLastSegmentOfItsPath) {
  const ParticleCase cases[] = {
      {"Particles/p003/finger", "Particles:finger", "Audio/Particles_finger"},
      {"Particles/p002/changedress", "Particles:changedress", "Audio/Particles_change001"},
      {"Particles/p002/change009", "Particles:change009", "Audio/Particles_change006"},
      {"getheart", "Particles:getheart", "Audio/Particles_getheart"},
  };
  for (const ParticleCase& c : cases) {
    SCOPED_TRACE(c.path);
    // The folders before the last slash are dropped, and a path without a slash, such as
    // "getheart", is used whole.
    const std::string key = Common::ParticlesSoundKey(c.path);
    EXPECT_EQ(key, c.key);
    EXPECT_NE(Common::PlaySoundEffect(key), -1);
    ASSERT_EQ(PlaysOfKey(key).size(), 1u);
    EXPECT_EQ(PlaysOfKey(key)[0].clip, c.clip);
  }
}

TEST_F(SoundByKey, ShowParticlesPlacesTheEffectWithItsSoundAndItsTimedDestruction) {
  eng::testing::TempFolder content;
  const auto write = [&](const std::string& file, const std::string& text) {
    std::filesystem::create_directories((content / file).parent_path());
    std::ofstream(content / file) << text;
  };
  // The template sits at (4, 4, 4), so the local position of zero checked below proves that
  // ShowParticles moves the effect onto its parent.
  write("Particles/p003/finger.template.json",
        R"({"name": "finger", "position": [4, 4, 4], "components": [{"type": "ParticleSystem"}]})");
  write("Particles/plain.template.json", R"({"name": "plain"})");
  // The template names its component type as text, so the particle types have to be registered
  // before it is loaded.
  eng::RegisterFxTypes(rt().Types());
  eng::Resources::Of(rt()).SetRoot(content.Path());
  eng::Object* parent = rt().CreateObject("parent");
  // A layer other than the default shows that the effect takes over the layer of its parent.
  parent->SetLayer(5);

  eng::ParticleSystem* shown = Common::ShowParticles("Particles/p003/finger", parent, 5.0f, true);
  ASSERT_NE(shown, nullptr);
  // A reference, since the effect is destroyed later in the test and must then read as false.
  eng::Ref<eng::Object> effect(&shown->GetObject());
  EXPECT_EQ(effect->Parent(), parent);
  EXPECT_EQ(effect->Layer(), 5);
  EXPECT_EQ(effect->GetTransform().LocalPosition(), eng::Vec3(0));
  EXPECT_EQ(PlaysOfKey("Particles:finger").size(), 1u);
  ASSERT_NE(effect->GetComponent<YxAutoDestroy>(), nullptr);
  EXPECT_EQ(effect->GetComponent<YxAutoDestroy>()->Delay, 5.0f);
  // The effect is due to end at 5 + 0.01 = 5.01 s. It is checked at 4.9 s, when it still exists,
  // and at 5.1 s, when it is gone.
  Advance(4.9f);
  EXPECT_TRUE(effect) << "5 s after the 0.01 s start delay, not before";
  Advance(0.2f);
  EXPECT_FALSE(effect);

  // No delay, no sound, no parent: a lasting effect at the root.
  eng::ParticleSystem* lasting = Common::ShowParticles("Particles/p003/finger", nullptr, 0.0f, false);
  ASSERT_NE(lasting, nullptr);
  EXPECT_EQ(lasting->GetObject().Parent(), nullptr);
  EXPECT_EQ(lasting->GetObject().GetComponent<YxAutoDestroy>(), nullptr);
  // Still the one play from the first effect, as the second was shown with its sound switched off.
  EXPECT_EQ(PlaysOfKey("Particles:finger").size(), 1u);

  EXPECT_EQ(Common::ShowParticles("Particles/none", parent, 1.0f, true), nullptr);
  EXPECT_EQ(LevelOf("Common.ShowParticles: no template at \"Particles/none\""), eng::LogLevel::Error);
  // A template without a particle system gives null just like a path without a template; the two
  // error texts tell the cases apart.
  EXPECT_EQ(Common::ShowParticles("Particles/plain", parent, 1.0f, true), nullptr);
  EXPECT_EQ(LevelOf("Common.ShowParticles: the template \"Particles/plain\" has no particle system"),
            eng::LogLevel::Error);
}

}  // namespace
