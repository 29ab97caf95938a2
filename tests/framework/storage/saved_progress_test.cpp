// Saved progress over a real preferences store in a temporary data folder.

#include <gtest/gtest.h>

#include <climits>
#include <limits>

#include "engine/testing/engine_test.h"
#include "engine/testing/temp_folder.h"
#include "framework/data/data_value.h"
#include "framework/storage/game_prefs.h"
#include "framework/storage/game_progress_data.h"
#include "framework/storage/user_data.h"

namespace {

// Checks which parts of the game progress survive a restart, and how stored values outside their
// range are read. GameProgressData is shared by the whole process and keeps its values in the
// preferences store that the fixture installs in the runtime. Relaunch swaps the runtime and the
// store but keeps the folder, so a value read afterwards must have reached the disk. The last
// tests cover the text conversions of DataValue and the access to the store when none is
// installed.
class SavedProgress : public eng::testing::EngineTest {
 public:
  SavedProgress() { Install(); }
  // A new process on the same data folder: only saved values come back.
  void Relaunch() {
    Restart();
    // Static state outlives the runtime, so it is cleared by hand; otherwise a value held only in
    // memory would seem to have been saved. The new store is installed last, into the restarted
    // runtime.
    GameProgressData::ResetProcessState();
    Install();
  }
  GameProgressData& progress() { return GameProgressData::Instance(); }

 private:
  // The folder belongs to the fixture and not to the runtime, so each new store opens the files of
  // the one before.
  void Install() { rt().GetServices().Install(std::make_unique<eng::Preferences>(data.Path())); }
  eng::testing::TempFolder data;
};

TEST_F(SavedProgress, HeartCountersCapAndRefuseToGoBelowZero) {
  progress().SaveCollectHeart(2);
  struct Step {
    int change;
    bool ok;
    int after;
  };
  // The steps build on each other from 2, so their order matters. Adding 5 succeeds but stops at
  // the cap of 3. Taking 4 from 3 is refused as a whole and leaves 3, while taking 2 from 2 is
  // allowed because it ends exactly at 0.
  const Step steps[] = {{5, true, 3}, {-4, false, 3}, {-1, true, 2}, {-3, false, 2}, {-2, true, 0}};
  for (const auto& s : steps) {
    EXPECT_EQ(progress().ChangeCollectHeart(s.change), s.ok) << s.change;
    EXPECT_EQ(progress().GetCollectHeart(), s.after) << s.change;
  }
  // Reward hearts do not share the cap of 3, so ten single additions give 10.
  for (int i = 0; i < 10; ++i) progress().ChangeRewardHeart(1);
  EXPECT_EQ(progress().GetRewardHeart(), 10);
  EXPECT_FALSE(progress().ChangeRewardHeart(-11));
  Relaunch();
  EXPECT_EQ(progress().GetRewardHeart(), 10);
  EXPECT_EQ(progress().GetCollectHeart(), 0);
}

TEST_F(SavedProgress, HeartCountsNearTheIntLimitOrOutOfRangeStayInRange) {
  constexpr int kMax = std::numeric_limits<int>::max();
  struct Case {
    const char* name;
    bool reward;  // else the collected hearts
    int stored, change;
    bool ok;
    int after;
  };
  // The stored count is brought into range before the change is applied: 40 collected hearts count
  // as 3, and spending one leaves 2. Sums stop at the int limit instead of overflowing. The int
  // minimum has no positive counterpart in an int, so a check that negates the change would
  // overflow on it.
  const Case cases[] = {
      {"reward at the limit plus one", true, kMax, 1, true, kMax},
      {"reward near the limit plus many", true, kMax - 2, kMax, true, kMax},
      {"reward at the limit minus one", true, kMax, -1, true, kMax - 1},
      {"reward stored below 0 counts as 0", true, -5, 2, true, 2},
      {"reward minus the int minimum", true, 0, std::numeric_limits<int>::min(), false, 0},
      {"collected stored above the cap counts as the cap", false, kMax, 1, true, 3},
      {"collected above the cap, then spent", false, 40, -1, true, 2},
      {"collected stored below 0 counts as 0", false, -7, 1, true, 1},
  };
  for (const Case& c : cases) {
    if (c.reward)
      progress().SaveRewardHeart(c.stored);
    else
      progress().SaveCollectHeart(c.stored);
    const bool ok = c.reward ? progress().ChangeRewardHeart(c.change) : progress().ChangeCollectHeart(c.change);
    EXPECT_EQ(ok, c.ok) << c.name;
    // A refused change is not read back, so the last number of such a row is not checked.
    if (c.ok) {
      EXPECT_EQ(c.reward ? progress().GetRewardHeart() : progress().GetCollectHeart(), c.after) << c.name;
    }
  }
}

TEST_F(SavedProgress, AFreshInstallReadsEveryDefault) {
  EXPECT_EQ(progress().SelectRoleKey(), "1001");
  EXPECT_EQ(progress().QueryDress("1001", "Hair"), "");
  EXPECT_EQ(GameProgressData::FirstTime(), 1);
  EXPECT_EQ(GameProgressData::PhotoIndex(), 0);
  EXPECT_EQ(GameProgressData::VideoIndex(), 0);
  EXPECT_TRUE(progress().IsNewDress("Hair_03"));
  EXPECT_FALSE(progress().HasEditorModeGuideDone());
  EXPECT_EQ(GameProgressData::SceneIndex, 10);
  EXPECT_EQ(GameProgressData::CurrentVideoIndex(), -1);
  // The key is built from the role and the part, with Dress or Hands in front of the part. The
  // brackets belong to the key.
  EXPECT_EQ(progress().ConnectDressKey("1001", "Hair"), "[Role1001_DressHair]");
  EXPECT_EQ(progress().ConnectHandsKey("1001", "Ring3"), "[Role1001_HandsRing3]");
}

TEST_F(SavedProgress, DressChoicesAndEveryRingWriteSurviveACrash) {
  progress().SetDress("1001", "Hair", "Hair_03");
  GameProgressData::SetPhotoIndex(7);
  GameProgressData::SetVideoIndex(3);
  GameProgressData::MarkRecordingFilled(2);
  GameProgressData::SetFirstTime(0);
  GameProgressData::SetCurrentVideoIndex(2);  // memory only
  // Each setter above except SetCurrentVideoIndex has to save by itself, as nothing here asks for
  // a save.
  Relaunch();  // no save call in between: a kill
  EXPECT_EQ(progress().QueryDress("1001", "Hair"), "Hair_03");
  EXPECT_EQ(GameProgressData::PhotoIndex(), 7);
  EXPECT_EQ(GameProgressData::VideoIndex(), 3);
  // Filling slot 2 is stored as 1 under "Data2", the slot number being part of the key.
  EXPECT_EQ(GamePrefs().GetInt("Data2", 0), 1);
  EXPECT_EQ(GameProgressData::FirstTime(), 0);
  EXPECT_EQ(GameProgressData::CurrentVideoIndex(), -1);
  // Clearing a dress is saved at once, unlike clearing hands in a test further down.
  progress().ClearDress("1001", "Hair");
  Relaunch();
  EXPECT_EQ(progress().QueryDress("1001", "Hair"), "");
}

TEST_F(SavedProgress, RingSlotsStoredOutsideTheirRingReadWrappedIntoIt) {
  struct Case {
    int stored;
    int photo;  // ring of 8
    int video;  // ring of 4
  };
  // Slots wrap as a true modulo: 13 gives 5 in the ring of 8 and 1 in the ring of 4. For -7 the
  // C++ remainder would stay negative, but the slot must be 1 in both rings.
  const Case cases[] = {{INT_MAX, 7, 3}, {INT_MIN, 0, 0}, {-7, 1, 1}, {8, 0, 0}, {13, 5, 1}, {5, 5, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // Written straight to the store, because the test needs values outside the rings.
    GamePrefs().SetInt("SavedPhoto", c.stored);
    GamePrefs().SetInt("SavedVideo", c.stored);
    // Emptied for each case, since the warnings are counted exactly below.
    log().Clear();
    EXPECT_EQ(GameProgressData::PhotoIndex(), c.photo);
    EXPECT_EQ(GameProgressData::VideoIndex(), c.video);
    const bool photo_out = c.stored < 0 || c.stored >= 8, video_out = c.stored < 0 || c.stored >= 4;
    // Each read of a slot outside its ring warns once. A stored 5 fits the photo ring but not the
    // video ring and gives one warning; 8 gives two. Another read added above would change the
    // count.
    EXPECT_EQ(log().Count(eng::LogLevel::Warning), (photo_out ? 1u : 0u) + (video_out ? 1u : 0u));
  }
}

TEST_F(SavedProgress, AnUnsavedHandsClearIsCommittedByTheNextSavingWrite) {
  progress().SetHands("1001", "Chartlet0", "Nail/Chartlet_02");
  // This changes only the store in memory, so the relaunch brings the old value back.
  progress().ClearHands("1001", "Chartlet0");
  Relaunch();
  EXPECT_EQ(progress().QueryHands("1001", "Chartlet0"), "Nail/Chartlet_02");
  progress().ClearHands("1001", "Chartlet0");
  // Saving writes the whole store, so a dress set for another role also commits the pending clear
  // of role 1001.
  progress().SetDress("1002", "Coat", "Coat_01");
  Relaunch();
  EXPECT_EQ(progress().QueryHands("1001", "Chartlet0"), "");
}

TEST_F(SavedProgress, UserDataReadsAndWritesText) {
  EXPECT_EQ(UserData::Instance().GetValue("missing").ToText(), "");
  EXPECT_EQ(UserData::Instance().GetValue("missing", DataValue::From(5)).ToInt(), 5);
  UserData::Instance().SetValue("volume", DataValue::From(0.6f));
  // The float is written as the shortest text that stands for it, without the digits of its binary
  // rounding.
  EXPECT_EQ(UserData::Instance().GetValue("volume").ToText(), "0.6");
  progress().SaveCollectHeart(2);
  // User data and game progress share one store, so clearing the one also wipes the hearts saved
  // just before.
  UserData::Instance().ClearAll();
  EXPECT_EQ(progress().GetCollectHeart(), 0);
}

TEST(DataValueConversions, TextRulesAndTheirErrors) {
  EXPECT_EQ(DataValue::From(true).ToText(), "True");
  EXPECT_EQ(DataValue::From(0.1f).ToText(), "0.1");
  EXPECT_EQ(DataValue::From(std::int64_t{-12}).ToLong(), -12);
  EXPECT_FALSE(DataValue::From(" false ").ToBool());
  EXPECT_TRUE(DataValue::From("TRUE").ToBool());
  EXPECT_EQ(DataValue::From(" 42 ").ToInt(), 42);
  EXPECT_FLOAT_EQ(DataValue::From("2.5").ToFloat(), 2.5f);
  // Text that is no number or truth value is a format error. A proper number that does not fit the
  // type is an overflow: 256 for a byte, -1 for an unsigned, 99999999999 for an int.
  EXPECT_THROW(DataValue::From("abc").ToInt(), FormatException);
  EXPECT_THROW(DataValue::From("yes").ToBool(), FormatException);
  EXPECT_THROW(DataValue::From("256").ToByte(), OverflowException);
  EXPECT_THROW(DataValue::From("-1").ToUInt(), OverflowException);
  EXPECT_THROW(DataValue::From("99999999999").ToInt(), OverflowException);
  // Null text is an error when a number is asked for, but reads as empty text. The cast selects
  // the overload for C strings.
  EXPECT_THROW(DataValue::From(static_cast<const char*>(nullptr)).ToInt(), ArgumentNullException);
  EXPECT_EQ(DataValue::From(static_cast<const char*>(nullptr)).ToText(), "");
  EXPECT_THROW(DataValue::Deref(nullptr), NullReferenceException);
}

TEST(GamePrefsAccess, NoStoreInstalledIsAFaultOfTheHost) {
  // A bare runtime without a preferences store: the access must throw instead of handing out a
  // default.
  eng::Runtime rt;
  EXPECT_THROW(GamePrefs(), std::logic_error);
}

}  // namespace
