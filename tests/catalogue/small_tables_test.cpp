/*
 * Checks three small catalogue tables through their static lookups: Lis for rows in order, Tem for
 * one row or null, and Dic for the whole table. The role and dress-up tests pin exact keys, order
 * and sample fields, so any edit to those rows has to be matched here. The strings tests also
 * depend on a language source held in static state. Most of them fill a private table under a
 * chosen source, while the last one goes through the shared table, which keeps the language it was
 * first filled with.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "catalogue/default_dressup_template.h"
#include "catalogue/role_template.h"
#include "catalogue/strings_template.h"
#include "engine/testing/log_capture.h"
#include "tests/catalogue/catalogue_test_util.h"

namespace {

using catalogue_test::Keys;

TEST(RoleTemplate, HoldsTheFourRolesInOrder) {
  EXPECT_EQ(Keys(RoleTemplate::Lis()), (std::vector<std::string>{"1001", "1002", "1003", "1004"}));
  const RoleTemplate* prince = RoleTemplate::Tem("1002");
  ASSERT_NE(prince, nullptr);
  EXPECT_EQ(prince->Icon, "PonyIcon_02");
  EXPECT_EQ(prince->PrefabPathName, "Entities/Character/Prefab/princess_02");
  // Comparing addresses shows that the integer and string forms of Tem reach the same stored row,
  // not equal copies.
  EXPECT_EQ(RoleTemplate::Tem(1002), prince);
  EXPECT_EQ(RoleTemplate::Tem("1004")->PrefabPathName, "Entities/Character/Prefab/princess_04");
  EXPECT_EQ(RoleTemplate::Tem("1005"), nullptr);
  EXPECT_EQ(Keys(RoleTemplate::Lis("1001")), std::vector<std::string>{"1001"});
  EXPECT_EQ(RoleTemplate::Dic().size(), 4u);
}

// Row order is part of the contract: 18 slots under 1001 come first, then 7 under 1002, which
// makes the 25 that Dic must hold.
TEST(DefaultDressupTemplate, HoldsThePrincessSlotsThenThePrinceSlots) {
  const std::vector<std::string> princess = {
      "1001:Brow",    "1001:Eyes",     "1001:Eyelash",  "1001:Eyeline",   "1001:Eyeshadow",
      "1001:Blusher", "1001:Lipstick", "1001:Lipgloss", "1001:Facepaint", "1001:Hair",
      "1001:Earring", "1001:Necklace", "1001:Dress",    "1001:Bracelets", "1001:Glove",
      "1001:Shoes",   "1001:Crown",    "1001:Skin"};
  const std::vector<std::string> prince = {"1002:Hair_M", "1002:Shirt",    "1002:Chest",
                                           "1002:Coat",   "1002:Trousers", "1002:Shoes_M",
                                           "1002:Skin_M"};
  std::vector<std::string> all = princess;
  all.insert(all.end(), prince.begin(), prince.end());

  EXPECT_EQ(Keys(DefaultDressupTemplate::Lis()), all);
  EXPECT_EQ(Keys(DefaultDressupTemplate::Lis("1001")), princess);
  EXPECT_EQ(Keys(DefaultDressupTemplate::Lis(1002)), prince);
  // The filter compares the whole part before the colon. "100" is a textual prefix of both groups'
  // ids and still selects nothing.
  EXPECT_TRUE(DefaultDressupTemplate::Lis("100").empty());
  EXPECT_EQ(DefaultDressupTemplate::Dic().size(), 25u);
}

// Spot-checks rows field by field. Some ResName values are full paths and others bare names, and
// the Skin row packs two paths into one string with a comma, so each is compared exactly as
// stored.
TEST(DefaultDressupTemplate, RowsAsGiven) {
  const struct {
    const char* key;
    const char* dressKey;
    const char* resName;
    const char* locationAdjust;
  } cases[] = {
      {"1001:Brow", "Brow_01", "Entities/Character/Materials/brow_01", ""},
      {"1001:Eyeline", "", "", ""},
      {"1001:Crown", "", "", ""},
      {"1001:Hair", "Hair_01", "Entities/DressUp/Prefab/hair_01", ""},
      {"1001:Dress", "Dress_01", "dress_01", "(1.3, 1.3, 1.3)"},
      {"1001:Glove", "", "Entities/Character/Materials/glove_00", ""},
      {"1001:Skin", "Skin_01",
       "Entities/Character/Texture/princess_01_body_d,Entities/Character/Texture/"
       "princess_01_head_d",
       ""},
      {"1002:Hair_M", "Hair_M01", "hair_01", ""},
      {"1002:Chest", "Chest01", "", ""},
      {"1002:Trousers", "Trousers01", "pants_01", ""},
      {"1002:Skin_M", "Skin_M01", "Entities/Character/Texture/prince_01_d_01", ""},
  };
  for (const auto& c : cases) {
    const DefaultDressupTemplate* row = DefaultDressupTemplate::Tem(c.key);
    ASSERT_NE(row, nullptr) << c.key;
    EXPECT_EQ(row->DressKey, c.dressKey) << c.key;
    EXPECT_EQ(row->ResName, c.resName) << c.key;
    EXPECT_EQ(row->LocationAdjust, c.locationAdjust) << c.key;
  }
  // Two null results would also compare equal here; the loop above has already asserted that
  // "1001:Hair" exists. The two-argument form joins its parts with a colon.
  EXPECT_EQ(DefaultDressupTemplate::Tem("1001", "Hair"), DefaultDressupTemplate::Tem("1001:Hair"));
  // The slots under 1002 have their own names, such as Hair_M, so a slot name from 1001 finds
  // nothing there.
  EXPECT_EQ(DefaultDressupTemplate::Tem("1002", "Hair"), nullptr);
  EXPECT_EQ(DefaultDressupTemplate::Tem("1001:hair"), nullptr);
}

// The language source is static and would carry over into the next test. TearDown removes it,
// which also drops lambdas that captured a test's locals by reference.
class StringsLanguage : public ::testing::Test {
 protected:
  void TearDown() override { StringsTemplate::SetLanguageSource(nullptr); }

  // The HeartTip text of a table built fresh under the given language source.
  static std::string HeartTipBuiltWith(StringsTemplate::LanguageSource source) {
    StringsTemplate::SetLanguageSource(std::move(source));
    // A local table sidesteps the shared one, whose language is already fixed once filled, so each
    // call can try another source. The text is returned by value because the table dies with this
    // call.
    CatalogueTable<StringsTemplate> table(StringsTemplate::kTableName);
    StringsTemplate::FillTable(table);
    // This has to be EXPECT: the ASSERT macros return without a value and don't compile in a
    // function that returns a string.
    EXPECT_EQ(table.size(), 1u);
    return table.Find("HeartTip")->text;
  }
};

constexpr const char* kChineseTip = "心心已经够了哦，快去约会吧！";
constexpr const char* kEnglishTip = "Hey, you've got just enough hearts for a date!";

// The match ignores case but covers the whole word: "CHINESE" selects the Chinese text, while
// "ChineseSimplified" falls back to English.
TEST_F(StringsLanguage, OnlyThePlainChineseValueSelectsChinese) {
  const struct {
    const char* language;
    const char* text;
  } cases[] = {
      {"Chinese", kChineseTip},
      {"chinese", kChineseTip},
      {"CHINESE", kChineseTip},
      {"ChineseSimplified", kEnglishTip},
      {"ChineseTraditional", kEnglishTip},
      {"English", kEnglishTip},
      {"Japanese", kEnglishTip},
      {"", kEnglishTip},
  };
  eng::testing::LogCapture log;
  for (const auto& c : cases) {
    int asked = 0;
    const std::string text = HeartTipBuiltWith([&]() -> std::optional<std::string> {
      ++asked;
      return c.language;
    });
    EXPECT_EQ(text, c.text) << c.language;
    // Filling a table must ask for the language exactly once.
    EXPECT_EQ(asked, 1) << c.language;
  }
  // A language without its own text is a normal case and logs nothing; the warning is kept for a
  // source that returns nullopt.
  EXPECT_TRUE(log.Records().empty());
}

TEST_F(StringsLanguage, UnreadableSettingsGiveEnglishWithAWarning) {
  eng::testing::LogCapture log;
  EXPECT_EQ(HeartTipBuiltWith([]() -> std::optional<std::string> { return std::nullopt; }),
            kEnglishTip);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "StringsTemplate: the settings cannot be read"));
}

// Having no source at all is different from a source that fails: both give English, but only the
// failing one warns.
TEST_F(StringsLanguage, WithoutASourceTheTextsAreEnglish) {
  eng::testing::LogCapture log;
  EXPECT_EQ(HeartTipBuiltWith(nullptr), kEnglishTip);
  EXPECT_TRUE(log.Records().empty());
}

// The shared table must not have been filled under a Chinese source earlier in the process, or the
// first check fails. The other tests here keep to this by using HeartTipBuiltWith and never
// calling Tem on StringsTemplate.
TEST_F(StringsLanguage, TheLanguageIsChosenOnceForTheProcess) {
  StringsTemplate::SetLanguageSource(nullptr);
  const StringsTemplate* tip = StringsTemplate::Tem("HeartTip");
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->text, kEnglishTip);
  // Installing a new source after the table is filled changes nothing: the second lookup still
  // gives the English text.
  StringsTemplate::SetLanguageSource([]() -> std::optional<std::string> { return "Chinese"; });
  EXPECT_EQ(StringsTemplate::Tem("HeartTip")->text, kEnglishTip);
  EXPECT_EQ(StringsTemplate::Dic().size(), 1u);
  EXPECT_EQ(StringsTemplate::Tem("hearttip"), nullptr);
}

}  // namespace
