/*
 * Pins the content of the dress-up table from several sides. One test fixes its overall shape, the
 * types with their order and row counts; another compares hand-picked rows field by field; the
 * rest walk every row and check rules that must hold across the table, such as paired effect
 * lists, unshared resources and the format of placement values. The tests share no state beyond
 * the table itself and the two effect constants, so a changed row can fail several of them
 * independently.
 */
#include "catalogue/dressup_template.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/catalogue/catalogue_test_util.h"

namespace {

using catalogue_test::ExpectTypeRuns;
using catalogue_test::Split;
using catalogue_test::TypeCounts;

TEST(DressupTemplate, TypesAreContiguousRunsInKeyOrder) {
  // Both the order and the counts are compared with the table. A type whose rows were interrupted
  // by another type would show up as two runs, shift every later entry and make the number of runs
  // differ.
  const TypeCounts expected = {
      {"Skin", 4},       {"Brow", 20},     {"Eyes", 20},     {"Eyelash", 20},  {"Eyeline", 21},
      {"Eyeshadow", 21}, {"Blusher", 21},  {"Lipstick", 21}, {"Lipgloss", 21}, {"Facepaint", 20},
      {"Hair", 28},      {"Earring", 20},  {"Necklace", 20}, {"Glove", 20},    {"Dress", 28},
      {"Bracelets", 20}, {"Shoes", 20},    {"Crown", 20},    {"Shape", 5},     {"Shade", 21},
      {"Polish", 21},    {"Chartlet", 21}, {"Ring", 21},     {"Hair_M", 21},   {"Shirt", 15},
      {"Chest", 15},     {"Coat", 15},     {"Trousers", 15}, {"Shoes_M", 15},  {"Skin_M", 4}};
  const auto& table = DressupTemplate::Dic();
  EXPECT_EQ(table.size(), 554u);
  EXPECT_EQ(table.begin()->key, "Skin_01");
  EXPECT_EQ(std::prev(table.end())->key, "Skin_M04");

  const auto runs = ExpectTypeRuns(table, expected);
  // Stops here if the number of runs is wrong, because the fixed indexes below would then point at
  // another type or past the end.
  ASSERT_EQ(runs.size(), expected.size());
  // ExpectTypeRuns takes the stem from a run's first key and does not compare it with the type, so
  // it would accept Shape01 as well. These two lines pin the actual spelling: keys of type Shape
  // start in lower case, and Hair_M keeps its underscore before the number.
  EXPECT_EQ(runs[18].keys.front(), "shape01");
  EXPECT_EQ(runs[23].keys.front(), "Hair_M01");
}

// One row's expected values. Comma lists are written exactly as stored, since the fields are
// compared as whole strings. A case that leaves out locationAdjust still asserts that the field is
// empty.
struct DressCase {
  const char* key;
  const char* resName;
  const char* effectPoint;
  const char* effectName;
  const char* locationAdjust = "";
};

// Shared by the skin, brow, eyes and eyelash cases, which all show it at Epos1.
constexpr const char* kFace = "Particles/p001/makeupface01";
// The effect that marks an eraser row; the walk over all rows further down compares against it
// too.
constexpr const char* kClean = "Particles/p001/clean";

TEST(DressupTemplate, RowsFollowTheirRuleAndEachExceptionList) {
  // The cases sit at the edges of each numbering rule, so an exception range that grows or shrinks
  // by one row is noticed. Hair_11 uses hair_11 but Hair_12 uses hair_16, and the numbers agree
  // again at Hair_23. Gloves 02 and 13 show change009 on the second point where 01 and 12 show
  // change008. Some names cross over on purpose of the data: Lipstick_05 names a lipgloss texture
  // and Lipgloss_05 a lipstick one, and shape01 and shape03 trade numbers.
  const DressCase cases[] = {
      {"Skin_01",
       "Entities/Character/Texture/princess_01_body_d,Entities/Character/Texture/"
       "princess_01_head_d",
       "Epos1", kFace},
      {"Skin_03",
       "Entities/Character/Texture/princess_04_body_d,Entities/Character/Texture/"
       "princess_04_head_d",
       "Epos1", kFace},
      {"Skin_04",
       "Entities/Character/Texture/princess_03_body_d,Entities/Character/Texture/"
       "princess_03_head_d",
       "Epos1", kFace},
      {"Brow_01", "Entities/Character/Materials/brow_01", "Epos1", kFace},
      {"Eyes_20", "Entities/Character/Materials/eyes_20", "Epos1", kFace},
      {"Eyelash_07", "Entities/Character/Materials/eyelash_07", "Epos1", kFace},
      {"Eyeline_05", "Entities/Character/Texture/eyeline_05_d", "", ""},
      {"Eyeshadow_20", "Entities/Character/Texture/eyeshadow_20_d", "", ""},
      {"Blusher_01", "Entities/Character/Texture/blusher_01_d", "", ""},
      {"Lipstick_05", "Entities/Character/Texture/lipgloss_05_d", "", ""},
      {"Lipgloss_05", "Entities/Character/Texture/lipstick_05_d", "", ""},
      {"Facepaint_20", "Entities/Character/Texture/facepaint_20_d", "Epos2",
       "Particles/p001/makeupface02"},
      {"Hair_11", "Entities/DressUp/Prefab/hair_11", "Epos4", "Particles/p002/change004"},
      {"Hair_12", "Entities/DressUp/Prefab/hair_16", "Epos4", "Particles/p002/change004"},
      {"Hair_22", "Entities/DressUp/Prefab/hair_15", "Epos4", "Particles/p002/change004"},
      {"Hair_23", "Entities/DressUp/Prefab/hair_23", "Epos4", "Particles/p002/change004"},
      {"Hair_27", "Entities/DressUp/Prefab/hair_19", "Epos4", "Particles/p002/change004"},
      {"Hair_28", "Entities/DressUp/Prefab/hair_28", "Epos4", "Particles/p002/change004"},
      {"Earring_03", "Entities/Character/Materials/eraring_03", "Epos2",
       "Particles/p002/change007"},
      {"Necklace_20", "necklace_20", "Epos2", "Particles/p002/change003"},
      {"Glove_01", "Entities/Character/Materials/glove_01", "Epos5_L,Epos5_R",
       "Particles/p002/change008,Particles/p002/change008"},
      {"Glove_02", "Entities/Character/Materials/glove_02", "Epos5_L,Epos5_R",
       "Particles/p002/change008,Particles/p002/change009"},
      {"Glove_12", "Entities/Character/Materials/glove_12", "Epos5_L,Epos5_R",
       "Particles/p002/change008,Particles/p002/change008"},
      {"Glove_13", "Entities/Character/Materials/glove_13", "Epos5_L,Epos5_R",
       "Particles/p002/change008,Particles/p002/change009"},
      {"Glove_20", "Entities/Character/Materials/glove_20", "Epos5_L,Epos5_R",
       "Particles/p002/change008,Particles/p002/change009"},
      {"Dress_01", "dress_01", "Epos3", "Particles/p002/changedress", "(1.3, 1.3, 1.3)"},
      {"Dress_02", "dress_02", "Epos3", "Particles/p002/changedress", "(1.4, 1.4, 1.4)"},
      {"Dress_09", "dress_09", "Epos3", "Particles/p002/changedress", "(0.9, 0.9, 0.9)"},
      {"Dress_12", "dress_15", "Epos3", "Particles/p002/changedress", "(0.7, 0.7, 0.7)"},
      {"Dress_28", "dress_24", "Epos3", "Particles/p002/changedress", "(0.7, 0.7, 0.7)"},
      {"Bracelets_01",
       "Entities/Character/Materials/bracelet_01,Entities/Character/Materials/bracelet_01",
       "Epos5_L,Epos5_R", "Particles/p002/change005,Particles/p002/change005"},
      {"Bracelets_19",
       "Entities/Character/Materials/bracelet_19,Entities/Character/Materials/bracelet_19",
       "Epos5_L,Epos5_R", "Particles/p002/change005,Particles/p002/change005"},
      {"Bracelets_20",
       "Entities/Character/Materials/bracelet_19,Entities/Character/Materials/bracelet_20",
       "Epos5_L,Epos5_R", "Particles/p002/change005,Particles/p002/change005"},
      {"Shoes_20", "Entities/Character/Materials/shoes_20", "Epos3", "Particles/p002/change009"},
      {"Crown_05", "Entities/DressUp/Prefab/crown_05", "Epos6", "Particles/p002/change006", "_05"},
      {"Crown_20", "Entities/DressUp/Prefab/crown_20", "Epos6", "Particles/p002/change006", "_20"},
      {"shape01", "shape_03", "", ""},
      {"shape02", "shape_02", "", ""},
      {"shape03", "shape_01", "", ""},
      {"shape05", "shape_05", "", ""},
      {"shade03", "Entities/Character/Texture/deco_d_03", "", ""},
      {"polish20", "Entities/Character/Texture/color_d_20", "", ""},
      {"chartlet01", "Entities/Character/Texture/chartlet_d_01", "", ""},
      {"ring20", "Entities/Character/Prefab/ring_20", "", ""},
      {"Hair_M05", "hair_05", "Bone035", "Particles/P004/man001"},
      {"Shirt15", "Entities/Character/Materials/shirt_15", "A1", "Particles/P004/man001"},
      {"Chest03", "Entities/Character/Materials/pants_03", "A1", "Particles/P004/man001"},
      {"Coat01", "coat_01", "A2", "Particles/P004/man002"},
      {"Coat02", "coat_04", "A2", "Particles/P004/man002"},
      {"Coat03", "coat_02", "A2", "Particles/P004/man002"},
      {"Coat04", "coat_03", "A2", "Particles/P004/man002"},
      {"Coat05", "coat_05", "A2", "Particles/P004/man002"},
      {"Trousers07", "pants_07", "A2", "Particles/P004/man002"},
      {"Shoes_M15", "shoes_15", "A2", "Particles/P004/man002"},
      {"Skin_M03", "Entities/Character/Texture/prince_01_d_03", "", ""},
      // The erasers.
      {"Eyeline_21", "Entities/Character/Texture/clean", "", kClean},
      {"Eyeshadow_21", "Entities/Character/Texture/clean", "", kClean},
      {"Blusher_21", "Entities/Character/Texture/clean", "", kClean},
      {"Lipstick_21", "Entities/Character/Texture/clean", "", kClean},
      {"Lipgloss_21", "Entities/Character/Texture/clean", "", kClean},
      {"chartlet21", "Entities/Character/Texture/clean", "", kClean},
      {"shade21", "Entities/Character/Texture/color_d", "", kClean},
      {"polish21", "Entities/Character/Texture/color_d", "", kClean},
      {"ring21", "", "", kClean},
  };
  for (const DressCase& c : cases) {
    const DressupTemplate* row = DressupTemplate::Tem(c.key);
    // A missing key ends the whole test, because the checks below dereference the row; a wrong
    // field only records a failure and the loop goes on.
    ASSERT_NE(row, nullptr) << c.key;
    EXPECT_EQ(row->ResName, c.resName) << c.key;
    EXPECT_EQ(row->EffectPoint, c.effectPoint) << c.key;
    EXPECT_EQ(row->EffectName, c.effectName) << c.key;
    EXPECT_EQ(row->LocationAdjust, c.locationAdjust) << c.key;
  }
}

TEST(DressupTemplate, LookupsAreExact) {
  // Compares pointers, so Tem has to return the very row the table holds, not an equal copy.
  EXPECT_EQ(DressupTemplate::Tem("Hair_12"), DressupTemplate::Dic().Find("Hair_12"));
  // Covers a key in the wrong case (the row is shape01), keys that exist only in the tray table,
  // numbers one past the end of their run, and the empty key.
  for (const char* missing : {"Shape01", "Dance_01", "photo01", "Skin_M05", "Facepaint_21", ""}) {
    EXPECT_EQ(DressupTemplate::Tem(missing), nullptr) << missing;
  }
  // Giving the halves of Hair_12 as two arguments must not find that row, so the two-argument form
  // does not join them with an underscore.
  EXPECT_EQ(DressupTemplate::Tem("Hair", "12"), nullptr);
}

TEST(DressupTemplate, EffectListsPairUpAndOnlyErasersNameAnEffectWithoutAPoint) {
  int erasers = 0;
  for (const DressupTemplate& row : DressupTemplate::Dic()) {
    // Rows without a point are settled here and skip the pairing check. Split returns one empty
    // part for an empty string, so an eraser would otherwise count as one point matched with one
    // effect.
    if (row.EffectPoint.empty()) {
      if (!row.EffectName.empty()) {
        ++erasers;
        EXPECT_EQ(row.EffectName, kClean) << row.key;
      }
      continue;
    }
    // Points and effects correspond by position: Epos5_L,Epos5_R needs two effects, even when both
    // are the same one.
    EXPECT_EQ(Split(row.EffectPoint, ',').size(), Split(row.EffectName, ',').size()) << row.key;
  }
  // One eraser each for eyeline, eyeshadow, blusher, lipstick, lipgloss, shade, polish, chartlet
  // and ring.
  EXPECT_EQ(erasers, 9);
}

TEST(DressupTemplate, NoTwoRowsNameTheSameResourceSaveThreeShared) {
  std::map<std::string, std::set<std::string>> rowsByResource;
  for (const DressupTemplate& row : DressupTemplate::Dic()) {
    // Needed because splitting an empty ResName would file the row under a resource with an empty
    // name.
    if (row.ResName.empty()) continue;
    // The value is a set of row keys, so a row that lists one resource twice counts once.
    // Bracelets_19 names bracelet_19 for both parts and Bracelets_20 names it for one, which makes
    // 2 rows, not 3.
    for (const std::string& resource : Split(row.ResName, ','))
      rowsByResource[resource].insert(row.key);
  }
  std::map<std::string, std::size_t> shared;
  for (const auto& [resource, rows] : rowsByResource) {
    if (rows.size() > 1) shared[resource] = rows.size();
  }
  // The clean texture serves six of the nine erasers and color_d serves shade21 and polish21. The
  // ninth, ring21, has no resource at all, which the last check confirms.
  EXPECT_EQ(shared,
            (std::map<std::string, std::size_t>{{"Entities/Character/Materials/bracelet_19", 2},
                                                {"Entities/Character/Texture/clean", 6},
                                                {"Entities/Character/Texture/color_d", 2}}));
  EXPECT_EQ(DressupTemplate::Tem("ring21")->ResName, "");
}

TEST(DressupTemplate, OnlyDressAndCrownRowsCarryAPlacementValue) {
  for (const DressupTemplate& row : DressupTemplate::Dic()) {
    if (row.Type == "Crown") {
      // The placement value of a crown repeats the last two characters of its key: Crown_05
      // carries _05.
      EXPECT_EQ(row.LocationAdjust, "_" + row.key.substr(row.key.size() - 2)) << row.key;
    } else if (row.Type == "Dress") {
      const std::string& v = row.LocationAdjust;
      // Must come before the substr below: with fewer than two characters, v.size() - 2 would wrap
      // around to a huge unsigned value, and an empty string would make substr throw.
      ASSERT_GE(v.size(), 2u) << row.key;
      // Drops the brackets and splits the rest: (1.3, 1.3, 1.3) becomes 1.3 and then twice 1.3
      // with a leading space.
      const auto numbers = Split(std::string_view(v).substr(1, v.size() - 2), ',');
      EXPECT_EQ(v.front(), '(') << row.key;
      EXPECT_EQ(v.back(), ')') << row.key;
      ASSERT_EQ(numbers.size(), 3u) << row.key;
      // The space after each comma stays in the parts, so one is put before the first number to
      // compare it. This makes all three numbers equal as text and also fixes the spacing.
      EXPECT_EQ(" " + numbers[0], numbers[1]) << row.key;
      EXPECT_EQ(numbers[1], numbers[2]) << row.key;
    } else {
      EXPECT_EQ(row.LocationAdjust, "") << row.key;
    }
  }
}

}  // namespace
