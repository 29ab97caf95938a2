// The dance records: their XML text byte for byte, clock times read back exactly, the ring
// of four slots, and bad or missing files read as no record.

#include <gtest/gtest.h>

#include <cstring>

#include "engine/platform/files.h"
#include "framework/storage/game_prefs.h"
#include "framework/storage/game_progress_data.h"
#include "scenes/date/dance/dance_slot.h"
#include "scenes/date/dance/role_xml.h"
#include "scenes/date/dance/user_control_ai.h"
#include "tests/characters/models/models_fixture.h"

namespace {

// Saves, reloads and damages dance records through dance_slot and RoleXML, then checks the files
// and preferences left in the test's data folder. The fixture supplies a record holder and a
// walker tied to a princess model. A save puts the look in SavedDress<n> and then the record in
// SavedVideo<n>.xml. After FinishSaves, Data<n> marks the slot as filled and SavedVideo holds the
// index the next save will take. The tests therefore call FinishSaves before they look at files or
// preferences.
constexpr const char* kHead =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<SavedType xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n";

class DanceRecords : public models_test::ModelsTest {
 protected:
  // The walker gets its look through roleCtrl. A UserControlAI without a princess there makes
  // dance_slot::Save fail, which one of the tests below relies on.
  DanceRecords() {
    rt().Types().Add<RoleXML>();
    rt().Types().Add<UserControlAI>();
    holder = rt().CreateObject("RoleXML")->AddComponent<RoleXML>();
    PrincessRole* princess = PrincessRole::Create(nullptr);
    walker = princess->GetObject().AddComponent<UserControlAI>();
    walker->roleCtrl = princess;
  }
  // A missing file reads as "(none)", so a failed comparison shows that the file was absent, not
  // empty.
  std::string Read(const std::string& name) { return files->ReadText(files_folder.Path() / name).value_or("(none)"); }
  // Reads -1 for a key that was never written, which keeps "not saved yet" apart from a stored 0.
  int Pref(const std::string& key) { return GamePrefs().GetInt(key, -1); }
  // The time the dance clock shows after n fixed steps.
  static float ClockAfter(int steps) {
    // Adds step by step on purpose, because rounding errors pile up as they do in a running clock:
    // 617 steps give 12.340093, where a single multiplication would give about 12.34.
    float t = 0;
    for (int i = 0; i < steps; ++i) t += 0.02f;
    return t;
  }

  // Holds the record in savedType: a save takes it from there, and a successful load replaces it.
  RoleXML* holder = nullptr;
  UserControlAI* walker = nullptr;
};

TEST_F(DanceRecords, TheRecordIsWrittenByteForByte) {
  // Holds a repeated move and a 0, so order and duplicates must survive; the untouched typeList
  // must come out as a self-closed element.
  holder->savedType.orderList = {3, 0, 9, 3};
  holder->SaveXML("SavedVideo0");
  EXPECT_EQ(Read("SavedVideo0.xml"), std::string(kHead) +
                                         "  <typeList />\n"
                                         "  <orderList>\n"
                                         "    <int>3</int>\n"
                                         "    <int>0</int>\n"
                                         "    <int>9</int>\n"
                                         "    <int>3</int>\n"
                                         "  </orderList>\n"
                                         "</SavedType>\n");

  holder->savedType.orderList = {1};
  // One entry has a time that needs eight digits, the other an empty location, which is written as
  // a self-closed element and not left out.
  holder->savedType.typeList = {InnerType(ClockAfter(617), "show005"), InnerType(ClockAfter(1), "")};
  holder->SaveXML("SavedVideo1");
  EXPECT_EQ(Read("SavedVideo1.xml"), std::string(kHead) +
                                         "  <typeList>\n"
                                         "    <InnerType>\n"
                                         "      <time>12.340093</time>\n"
                                         "      <location>show005</location>\n"
                                         "      <danced>false</danced>\n"
                                         "    </InnerType>\n"
                                         "    <InnerType>\n"
                                         "      <time>0.02</time>\n"
                                         "      <location />\n"
                                         "      <danced>false</danced>\n"
                                         "    </InnerType>\n"
                                         "  </typeList>\n"
                                         "  <orderList>\n"
                                         "    <int>1</int>\n"
                                         "  </orderList>\n"
                                         "</SavedType>\n");
}

TEST_F(DanceRecords, ClockTimesReadBackToTheSameFloat) {
  // Covers accumulated times up to 90000 steps (about half an hour), a very small value, one close
  // to the largest float, and zero.
  const float times[] = {ClockAfter(1), ClockAfter(3), ClockAfter(617), ClockAfter(90000), 1e-7f, 3.4e38f, 0.0f};
  for (float t : times) holder->savedType.typeList.emplace_back(t, "show001");
  holder->SaveXML("SavedVideo2");
  // Empties the held record, so the values compared below can only have come from the file.
  holder->savedType = SavedType();
  ASSERT_TRUE(holder->LoadXML("SavedVideo2").has_value());
  ASSERT_EQ(holder->savedType.typeList.size(), std::size(times));
  for (std::size_t i = 0; i < std::size(times); ++i) {
    const float back = holder->savedType.typeList[i].time;
    // Compares the bits, since == would also accept -0 for 0.
    EXPECT_EQ(std::memcmp(&back, &times[i], sizeof back), 0) << times[i] << " read back as " << back;
  }
}

TEST_F(DanceRecords, FiveSavesWriteTheRingZeroToThreeThenZero) {
  // No FinishSaves runs between the saves, yet each must take the slot after the previous one: 0,
  // 1, 2, 3, then 0 again, which leaves the index at 1.
  for (int i = 0; i < 5; ++i) {
    holder->savedType.orderList = {i};
    ASSERT_TRUE(dance_slot::Save(*holder, walker, nullptr)) << "save " << i;
  }
  dance_slot::FinishSaves();
  EXPECT_EQ(Pref("SavedVideo"), 1);
  for (int slot = 0; slot < 4; ++slot) {
    EXPECT_EQ(Pref("Data" + std::to_string(slot)), 1) << slot;
    EXPECT_TRUE(files->Exists(files_folder.Path() / ("SavedDress" + std::to_string(slot)) / "role.plist")) << slot;
  }
  EXPECT_NE(Read("SavedVideo0.xml").find("<int>4</int>"), std::string::npos) << "the fifth save overwrote slot 0";
  EXPECT_NE(Read("SavedVideo3.xml").find("<int>3</int>"), std::string::npos);
  EXPECT_FALSE(files->Exists(files_folder.Path() / "SavedVideo0.png")) << "no capture, no picture";
  // Slot folders have no dot in their names, so a dot gives away a leftover temporary folder.
  for (const auto& folder : files->ListFolders(files_folder.Path()))
    EXPECT_EQ(folder.filename().string().find('.'), std::string::npos) << "a temporary was left: " << folder;
}

// A save waits for the disk as the data folder's other writes do: always for a player's own
// folder, never for one deleted at the end of the run.
TEST_F(DanceRecords, ASaveWaitsForTheDiskOnlyWhereTheDataFolderDoes) {
  for (eng::WriteSync sync : {eng::WriteSync::Durable, eng::WriteSync::Deferred}) {
    files->SetDefaultSync(sync);
    // The counter keeps running from one save to the next, so only the difference belongs to this
    // save.
    const std::uint64_t before = eng::DiskSyncCount();
    ASSERT_TRUE(dance_slot::Save(*holder, walker, nullptr));
    dance_slot::FinishSaves();
    EXPECT_TRUE(files->Exists(files_folder.Path() / "SavedDress0" / "role.plist"));
    const std::uint64_t syncs = eng::DiskSyncCount() - before;
    if (sync == eng::WriteSync::Durable) {
      EXPECT_GE(syncs, 4u) << "the look's file and folder, the data folder, the record";
    } else {
      EXPECT_EQ(syncs, 0u);
    }
    // Puts the ring back, so the second pass also writes slot 0.
    GameProgressData::SetVideoIndex(0);
  }
}

TEST_F(DanceRecords, APaintedLayerIsCopiedIntoTheLookByteForByte) {
  std::string paint(70000, '\0');  // larger than one buffer of a stream, and with zero bytes
  // As 7 is odd, i * 7 cut to a byte runs through all 256 values before repeating, with a zero at
  // 0, 256, 512 and so on. A copy that stopped at a zero byte would come out short.
  for (std::size_t i = 0; i < paint.size(); ++i) paint[i] = static_cast<char>(i * 7);
  ASSERT_TRUE(files->WriteText(files_folder.Path() / "lipstick.png", paint));
  holder->savedType.orderList = {3};
  ASSERT_TRUE(dance_slot::Save(*holder, walker, nullptr));
  dance_slot::FinishSaves();
  EXPECT_FALSE(log().Contains(eng::LogLevel::Error, "Save Error"));
  const auto copy = files->ReadAllBytes(files_folder.Path() / "SavedDress0" / "lipstick.png");
  ASSERT_TRUE(copy) << "the painted lips travel with the look";
  EXPECT_EQ(std::string(copy->begin(), copy->end()), paint);
  EXPECT_EQ(Pref("Data0"), 1);
}

TEST_F(DanceRecords, ALookThatCannotBeWrittenLeavesTheSlotAndTheRingAsTheyWere) {
  holder->savedType.orderList = {1, 2};
  ASSERT_TRUE(dance_slot::Save(*holder, walker, nullptr));
  dance_slot::FinishSaves();
  // Points the ring back at the slot just filled. Otherwise the failing save would aim at slot 1,
  // and an unchanged slot 0 would prove nothing.
  GameProgressData::SetVideoIndex(0);
  const std::string before = Read("SavedVideo0.xml");
  holder->savedType.orderList = {7};
  log().Clear();
  UserControlAI* lookless = rt().CreateObject("prince")->AddComponent<UserControlAI>();  // no princess model
  // A look that cannot be made is reported by the return value at once, unlike a record that fails
  // while being written.
  EXPECT_FALSE(dance_slot::Save(*holder, lookless, nullptr));
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "Save Error"));
  EXPECT_EQ(Read("SavedVideo0.xml"), before);
  EXPECT_EQ(Pref("SavedVideo"), 0);
}

TEST_F(DanceRecords, TheSlotIsMarkedAndTheRingMovesOnlyOnceTheWritesAreDone) {
  holder->savedType.orderList = {2, 5};
  ASSERT_TRUE(dance_slot::Save(*holder, walker, nullptr));
  // Save has returned true, but that only means the save was accepted; the preferences are still
  // unset.
  EXPECT_EQ(Pref("Data0"), -1) << "not before the slot is on disk";
  EXPECT_EQ(Pref("SavedVideo"), -1);
  dance_slot::FinishSaves();
  EXPECT_EQ(Pref("Data0"), 1);
  EXPECT_EQ(Pref("SavedVideo"), 1);
  EXPECT_NE(Read("SavedVideo0.xml").find("<int>5</int>"), std::string::npos);
}

TEST_F(DanceRecords, ARecordThatCannotBeWrittenComesAfterItsLookAndLeavesTheRing) {
  // A folder bearing the record's file name blocks that one write, while the look goes to its own
  // folder and succeeds.
  ASSERT_TRUE(files->CreateFolder(files_folder.Path() / "SavedVideo0.xml"));  // in the record's way
  holder->savedType.orderList = {4};
  // Still true: the failed record shows only in the log and in the preferences that stay unset.
  ASSERT_TRUE(dance_slot::Save(*holder, walker, nullptr));
  dance_slot::FinishSaves();
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "Save Error"));
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "SavedVideo0.xml"));
  EXPECT_TRUE(files->Exists(files_folder.Path() / "SavedDress0" / "role.plist")) << "the look is written first";
  EXPECT_EQ(Pref("Data0"), -1);
  EXPECT_EQ(Pref("SavedVideo"), -1) << "the next save takes the same slot";
  for (const auto& entry : files->ListFiles(files_folder.Path()))
    EXPECT_EQ(entry.filename().string().find(".tmp-"), std::string::npos) << "a temporary was left: " << entry;
}

TEST_F(DanceRecords, BadOrMissingRecordFilesReadAsNoRecord) {
  struct Case {
    const char* what;
    const char* text;  // nullptr: no file
  };
  const Case cases[] = {
      {"missing", nullptr},
      {"truncated", "<?xml version=\"1.0\"?><SavedType><orderList><int>1</in"},
      {"not XML", "\x89PNG this is a picture"},
      {"another record", "<InnerType><time>1</time></InnerType>"},
      {"a move that is no number", "<SavedType><orderList><int>two</int></orderList></SavedType>"},
  };
  for (const Case& c : cases) {
    // A marker value that none of the files contains, so a load that touched the held record
    // before failing would show.
    holder->savedType.orderList = {5};
    // Removes the file of the previous case, so that no case reads another's text.
    files->Delete(files_folder.Path() / "SavedVideo3.xml");
    if (c.text) files->WriteText(files_folder.Path() / "SavedVideo3.xml", c.text);
    // Cleared for each case, or an error from an earlier one would satisfy the checks below.
    log().Clear();
    EXPECT_FALSE(dance_slot::Load(*holder, walker, 3).has_value()) << c.what;
    EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "No XML files")) << c.what;
    if (c.text) {
      EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "SavedVideo3.xml")) << c.what << ": the file is named";
    }
    EXPECT_EQ(holder->savedType.orderList, std::vector<int>{5}) << c.what << ": the held record stays";
  }
}

TEST_F(DanceRecords, AnEntryWithoutItsElementsKeepsTheirFirstValues) {
  files->WriteText(files_folder.Path() / "SavedVideo1.xml",
                   "<SavedType><typeList><InnerType><time>0.5</time></InnerType></typeList></SavedType>");
  const std::optional<SavedType> read = dance_slot::Load(*holder, walker, 1);
  ASSERT_TRUE(read.has_value());
  ASSERT_EQ(read->typeList.size(), 1u);
  // Only time is given in the file, so location and danced keep their defaults, and the absent
  // orderList reads as empty instead of failing the load.
  EXPECT_EQ(read->typeList[0].location, "");
  EXPECT_FALSE(read->typeList[0].danced);
  EXPECT_TRUE(read->orderList.empty());
  // Load returns the record and also places it in the holder.
  EXPECT_EQ(holder->savedType.typeList.size(), 1u);
}

}  // namespace
