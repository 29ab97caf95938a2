/*
 * Pins the contents of the sound table from four sides: the order and size of its groups, the few
 * rows whose values differ from the usual ones, a sample of complete rows, and the exactness of
 * key lookup. The first two tests walk every row through Dic and reduce the table to small
 * summaries, so a row that is added, moved or altered tends to show up as a changed count or set.
 * The last two go through Tem with fixed keys. Keys have the form group:id, and a Name may hold
 * several sound names separated by colons, which is why Split is used on both.
 */
#include "catalogue/sound_template.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/catalogue/catalogue_test_util.h"

namespace {

using catalogue_test::Split;

// Adding or removing a row means changing its group's count here and the total below: the thirteen
// counts, 13 + 5 + 6 and so on, add up to 99.
TEST(SoundTemplate, GroupsComeInOrderWithTheirRowCounts) {
  std::vector<std::pair<std::string, int>> groups;
  for (const SoundTemplate& sound : SoundTemplate::Dic()) {
    const auto parts = Split(sound.key, ':');
    ASSERT_EQ(parts.size(), 2u) << sound.key;
    EXPECT_EQ(sound.key.find(','), std::string::npos) << sound.key;
    // A new entry opens whenever the group differs from the previous row's. A group whose rows
    // were split up by another group would therefore appear twice and fail the comparison, so this
    // checks that groups are contiguous as well as counted.
    if (groups.empty() || groups.back().first != parts[0]) groups.emplace_back(parts[0], 0);
    ++groups.back().second;
  }
  EXPECT_EQ(groups, (std::vector<std::pair<std::string, int>>{{"Common", 13},
                                                              {"CG", 5},
                                                              {"BGM", 6},
                                                              {"Home", 7},
                                                              {"Particles", 22},
                                                              {"P001", 2},
                                                              {"P002", 2},
                                                              {"P003", 2},
                                                              {"P004", 2},
                                                              {"P005", 6},
                                                              {"P006", 7},
                                                              {"P007", 8},
                                                              {"P008", 17}}));
  EXPECT_EQ(SoundTemplate::Dic().size(), 99u);
  EXPECT_EQ(SoundTemplate::Dic().begin()->key, "Common:button");
  EXPECT_EQ(std::prev(SoundTemplate::Dic().end())->key, "P008:011");
}

// Collects only the rows that depart from the common values, so an unexpected delay, loop or
// exclusion on any row fails the test, even if that row is named nowhere here.
TEST(SoundTemplate, ValuesDepartFromTheCommonOnesOnlyWhereGiven) {
  std::map<std::string, float> delays;
  std::set<std::string> loops, selfExclusive, otherExclusions, names;
  for (const SoundTemplate& sound : SoundTemplate::Dic()) {
    EXPECT_EQ(sound.Volume, 1.0f) << sound.key;
    // Exact float comparison works because the values in use, 0, 1, 2 and 3, are all exactly
    // representable.
    if (sound.Delay != 0.0f) delays[sound.key] = sound.Delay;
    if (sound.IsLoop) loops.insert(sound.key);
    // A row is self-exclusive when its MutexSoundID is its own key and it has no stop entry. Any
    // other use of the two fields lands in otherExclusions: Home:007 names P002:002 and P002:003,
    // so it goes there.
    if (sound.MutexSoundID == sound.key && sound.MutexAndStopSoundID.empty()) {
      selfExclusive.insert(sound.key);
    } else if (!sound.MutexSoundID.empty() || !sound.MutexAndStopSoundID.empty()) {
      otherExclusions.insert(sound.key);
    }
    // Each part of a Name must be usable as a sound name by itself, so an empty part or a stray
    // space is reported with the key of its row.
    for (const std::string& name : Split(sound.Name, ':')) {
      EXPECT_FALSE(name.empty()) << sound.key;
      EXPECT_EQ(name.find(' '), std::string::npos) << sound.key;
      names.insert(name);
    }
  }
  EXPECT_EQ(delays, (std::map<std::string, float>{{"Home:005", 2.0f},
                                                  {"P001:002", 3.0f},
                                                  {"P002:002", 3.0f},
                                                  {"P003:002", 3.0f},
                                                  {"P007:001", 3.0f},
                                                  {"P007:002", 3.0f}}));
  EXPECT_EQ(loops,
            (std::set<std::string>{"Particles:water", "Particles:blower", "Particles:perfume"}));
  // The count covers all the self-exclusive rows, while the loop below names only six of them.
  // Making another sound exclusive with itself means raising this number.
  EXPECT_EQ(selfExclusive.size(), 21u);
  for (const char* key : {"Common:007", "Particles:choice", "Particles:man002", "Particles:color",
                          "P005:002", "P005:005"}) {
    EXPECT_TRUE(selfExclusive.contains(key)) << key;
  }
  EXPECT_EQ(otherExclusions, std::set<std::string>{"Home:007"});
  // Counts distinct names, not uses: princess_014 appears in both P002:001 and P008:005_Delete but
  // adds one. Since a row can list several names, the total exceeds the 99 rows.
  EXPECT_EQ(names.size(), 111u);
}

// Names are compared letter for letter, including uneven spellings such as Prince_001 beside
// prince_002, or prince19 beside prince_020. Evening them out in the table breaks this test. A key
// doesn't predict its name either: Common:013 plays Common_002 and P007:008 plays P006_004.
TEST(SoundTemplate, RowsAsGiven) {
  const struct {
    const char* key;
    const char* name;
    float delay;
    bool loop;
    const char* mutex;
    const char* mutexAndStop;
  } cases[] = {
      {"Common:button", "button", 0.0f, false, "", ""},
      {"Common:013", "Common_002", 0.0f, false, "", ""},
      {"Common:014", "princess_050", 0.0f, false, "", ""},
      {"BGM:Homepage", "BGM_Homepage", 0.0f, false, "", ""},
      {"Home:001", "Princess_001:Princess_002:Princess_003:Prince_001:prince_002", 0.0f, false, "",
       ""},
      {"Home:005", "Prince_003", 2.0f, false, "", ""},
      {"Home:007", "prince_011:prince_013", 0.0f, false, "P002:002", "P002:003"},
      {"Particles:makeupface01", "Particles_makeup001", 0.0f, false, "Particles:makeupface01", ""},
      {"Particles:changedress", "Particles_change001", 0.0f, false, "Particles:changedress", ""},
      {"Particles:change009", "Particles_change006", 0.0f, false, "Particles:change009", ""},
      {"Particles:finger", "Particles_finger", 0.0f, false, "Particles:finger", ""},
      {"Particles:water", "Particles_water", 0.0f, true, "", ""},
      {"Particles:getheart", "Particles_getheart", 0.0f, false, "", ""},
      {"P002:001",
       "princess_007:princess_008:princess_009:princess_010:princess_011:princess_012:princess_013:"
       "princess_014:princess_015",
       0.0f, false, "", ""},
      {"P003:002", "princess_016:princess_017:princess_018", 3.0f, false, "", ""},
      {"P005:001", "prince_008:prince_009:prince_010", 0.0f, false, "", ""},
      {"P007:001", "princess_023", 3.0f, false, "", ""},
      {"P007:008", "P006_004", 0.0f, false, "", ""},
      {"P008:005_Delete", "princess_014", 0.0f, false, "", ""},
      {"P008:008",
       "princess_027:princess_028:princess_029:princess_030:prince19:prince_020:prince21", 0.0f,
       false, "", ""},
  };
  for (const auto& c : cases) {
    const SoundTemplate* sound = SoundTemplate::Tem(c.key);
    ASSERT_NE(sound, nullptr) << c.key;
    EXPECT_EQ(sound->Name, c.name) << c.key;
    EXPECT_EQ(sound->Delay, c.delay) << c.key;
    EXPECT_EQ(sound->IsLoop, c.loop) << c.key;
    EXPECT_EQ(sound->Volume, 1.0f) << c.key;
    EXPECT_EQ(sound->MutexSoundID, c.mutex) << c.key;
    EXPECT_EQ(sound->MutexAndStopSoundID, c.mutexAndStop) << c.key;
  }
}

TEST(SoundTemplate, KeysThatCallersBuildOrNameAreFoundExactly) {
  // If both lookups returned null this would still pass; the loop below asserts that BGM:001
  // exists.
  EXPECT_EQ(SoundTemplate::Tem("BGM", "001"), SoundTemplate::Tem("BGM:001"));
  ASSERT_NE(SoundTemplate::Tem("P008", "001_1"), nullptr);
  EXPECT_EQ(SoundTemplate::Tem("P008", "001_1")->Name, "princess_026");
  // These are all six BGM rows, and each must hold a single name, unlike rows such as Home:001
  // that list several.
  for (const char* key : {"BGM:Homepage", "BGM:001", "BGM:002", "BGM:003", "BGM:004", "BGM:005"}) {
    const SoundTemplate* music = SoundTemplate::Tem(key);
    ASSERT_NE(music, nullptr) << key;
    EXPECT_EQ(Split(music->Name, ':').size(), 1u) << key;
  }
  // Lookup accepts neither another case nor a partial key: P008:005 is absent although
  // P008:005_Delete exists, and common:button doesn't find Common:button.
  for (const char* missing : {"P008:005", "common:button", "Enter:P001", "P002:003", "P003:004",
                              "Common:clock", "Particles:clean"}) {
    EXPECT_EQ(SoundTemplate::Tem(missing), nullptr) << missing;
  }
}

}  // namespace
