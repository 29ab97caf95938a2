/*
 * Pins the content of the tray table: its categories in order with their row counts, the totals of
 * its drag and paint flags, a selection of rows compared in full, and how its lookups treat keys.
 * The counts cover every row but do not tell which row is wrong, while the selected rows name the
 * exact key that differs. Anyone who adds or removes a row has to update the run list and the
 * total of 610, which appears in two tests.
 */
#include "catalogue/scroll_item_template.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/catalogue/catalogue_test_util.h"

namespace {

using catalogue_test::ExpectTypeRuns;
using catalogue_test::Keys;
using catalogue_test::TypeCounts;

TEST(ScrollItemTemplate, CategoriesAreContiguousRunsInKeyOrder) {
  // The order is the tray's own and differs from the dress-up table: Dress comes before Hair here,
  // for instance. Facepaint has 18 rows, two fewer than in the dress-up table.
  const TypeCounts expected = {
      {"Skin", 4},       {"Brow", 20},    {"Eyeshadow", 21},   {"Eyelash", 20},   {"Eyes", 20},
      {"Eyeline", 21},   {"Blusher", 21}, {"Lipstick", 21},    {"Lipgloss", 21},  {"Facepaint", 18},
      {"Dress", 28},     {"Hair", 28},    {"Earring", 20},     {"Necklace", 20},  {"Glove", 20},
      {"Bracelets", 20}, {"Shoes", 20},   {"Crown", 20},       {"Dance", 10},     {"Particle", 10},
      {"photo", 5},      {"Shape", 5},    {"Shade", 21},       {"Polish", 21},    {"Chartlet", 21},
      {"Ring", 21},      {"Hair_M", 21},  {"Shirt", 15},       {"Chest", 15},     {"Coat", 15},
      {"Trousers", 15},  {"Shoes_M", 15}, {"Moveprincess", 5}, {"Moveprince", 5}, {"Together", 5},
      {"Back", 5},       {"Carpet", 7},   {"Effect", 10}};
  const auto& table = ScrollItemTemplate::Dic();
  EXPECT_EQ(table.size(), 610u);
  EXPECT_EQ(table.begin()->key, "Skin_01");
  EXPECT_EQ(std::prev(table.end())->key, "Effect_10");

  const auto runs = ExpectTypeRuns(table, expected);
  // Guards the fixed indexes that follow.
  ASSERT_EQ(runs.size(), expected.size());
  // The keys of type Particle begin with show, not with the type's name, which the numbering check
  // inside ExpectTypeRuns would not notice.
  EXPECT_EQ(runs[19].keys.front(), "show001");
  EXPECT_EQ(runs[21].keys.back(), "shape05");
}

TEST(ScrollItemTemplate, DragAndPaintFlagsCountAsGiven) {
  int both = 0, dragOnly = 0, neither = 0, paintOnly = 0, collisionIcons = 0;
  for (const ScrollItemTemplate& item : ScrollItemTemplate::Dic()) {
    // Each condition adds 1 when true and 0 when false. The four flag combinations exclude one
    // another, so every row lands in exactly one of the four counters and they add up to the table
    // size: 147 + 57 + 0 + 406 = 610.
    both += item.CanDrag && item.IsPaintbrush;
    dragOnly += item.CanDrag && !item.IsPaintbrush;
    paintOnly += !item.CanDrag && item.IsPaintbrush;
    neither += !item.CanDrag && !item.IsPaintbrush;
    collisionIcons += !item.CollisionIcon.empty();
    EXPECT_TRUE(item.LevelCondition.empty()) << item.key;
    // The rule runs one way only. An item that cannot be dragged has no separate drag icon, offset
    // or collision, but a draggable one may lack them as well, as Dance_03 does.
    if (!item.CanDrag) {
      EXPECT_EQ(item.IconDrag, item.Icon) << item.key;
      EXPECT_TRUE(item.Offset.empty() && item.Collision.empty()) << item.key;
    }
  }
  // Seven categories of 21 rows: eyeshadow, eyeline, blusher, lipstick, lipgloss, shade and
  // polish.
  EXPECT_EQ(both, 147);
  // Dance 10, Shape 5, Chartlet 21 and Ring 21.
  EXPECT_EQ(dragOnly, 57);
  // A paintbrush item is always draggable in this table.
  EXPECT_EQ(paintOnly, 0);
  EXPECT_EQ(neither, 406);
  // Twenty rows in each of five categories: eyeshadow, eyeline, lipgloss, shade and polish. Their
  // clearing items, number 21, have none.
  EXPECT_EQ(collisionIcons, 100);
}

// One tray row's expected values. The three trailing fields default to empty, and a case that
// omits them asserts that the row's fields are empty too. A collision icon is a single string that
// joins an icon name and a position with a bar.
struct ItemCase {
  const char* key;
  const char* type;
  bool canDrag;
  bool paint;
  const char* icon;
  const char* iconDrag;  // nullptr: the same as the icon
  const char* offset = "";
  const char* collision = "";
  const char* collisionIcon = "";
};

TEST(ScrollItemTemplate, RowsFollowTheirRuleAndEachExceptionList) {
  // Where icons depart from the key's number, the cases take rows on both sides of the change.
  // Eyes_10 has Icon_eyes_10, but from Eyes_11 the number gains a zero, as in Icon_eyes_011.
  // Coat10 has coat01, and Coat11 then lags one behind with coat10. Several of these jumps mirror
  // the dress-up table, so both must change together: Hair_12 shows Icon_hair_16 and its dress row
  // loads hair_16, and shape01 shows shape03 and loads shape_03.
  const ItemCase cases[] = {
      // Plain rows: the icon follows the key's number.
      {"Skin_04", "Skin", false, false, "skin04", nullptr},
      {"Earring_01", "Earring", false, false, "Icon_eraring_01", nullptr},
      {"Bracelets_20", "Bracelets", false, false, "Icon_bracelet_20", nullptr},
      {"Chest01", "Chest", false, false, "neck01", nullptr},
      {"Hair_M21", "Hair_M", false, false, "hairprince21", nullptr},
      {"Effect_10", "Effect", false, false, "particle10", nullptr},
      {"photo05", "photo", false, false, "photo_5", nullptr},
      // Icons that do not follow the key numbers.
      {"Eyes_10", "Eyes", false, false, "Icon_eyes_10", nullptr},
      {"Eyes_11", "Eyes", false, false, "Icon_eyes_011", nullptr},
      {"Eyes_20", "Eyes", false, false, "Icon_eyes_020", nullptr},
      {"show009", "Particle", false, false, "particle09", nullptr},
      {"show010", "Particle", false, false, "particle010", nullptr},
      {"Hair_11", "Hair", false, false, "Icon_hair_11", nullptr},
      {"Hair_12", "Hair", false, false, "Icon_hair_16", nullptr},
      {"Hair_18", "Hair", false, false, "Icon_hair_12", nullptr},
      {"Hair_27", "Hair", false, false, "Icon_hair_19", nullptr},
      {"Hair_28", "Hair", false, false, "Icon_hair_28", nullptr},
      {"Coat01", "Coat", false, false, "coat00", nullptr},
      {"Coat02", "Coat", false, false, "coat04", nullptr},
      {"Coat04", "Coat", false, false, "coat03", nullptr},
      {"Coat05", "Coat", false, false, "coat05", nullptr},
      {"Coat10", "Coat", false, false, "coat01", nullptr},
      {"Coat11", "Coat", false, false, "coat10", nullptr},
      {"Coat15", "Coat", false, false, "coat14", nullptr},
      {"Trousers02", "Trousers", false, false, "pants02", nullptr},
      {"Trousers03", "Trousers", false, false, "pants10", nullptr},
      {"Trousers09", "Trousers", false, false, "pants09", nullptr},
      {"Trousers10", "Trousers", false, false, "pants03", nullptr},
      {"Trousers11", "Trousers", false, false, "pants11", nullptr},
      {"shape01", "Shape", true, false, "shape03", nullptr, "(10, -35, 0)", "(10, 0, 0)"},
      {"shape02", "Shape", true, false, "shape02", nullptr, "(10, -35, 0)", "(10, 0, 0)"},
      {"shape03", "Shape", true, false, "shape01", nullptr, "(10, -35, 0)", "(10, 0, 0)"},
      // The draggable categories.
      {"Eyeshadow_05", "Eyeshadow", true, true, "Icon_eyeshadow_05", "Icon_eyeshadow",
       "(0, -49, 0)", "(0, 141, 0)", "Icon_eyeshadow_05a|(0, 141, 0)"},
      {"Eyeline_20", "Eyeline", true, true, "Icon_eyeline_20", "Icon_eyeline", "(18, -75, 0)",
       "(-54, 130, 0)", "Icon_eyeline_20a|(-7, 0, 0)"},
      {"Blusher_05", "Blusher", true, true, "Icon_blusher_05", "Icon_blusher_05a", "(16, -20, 0)",
       "(-28.9, 117.5, 0)"},
      {"Lipstick_01", "Lipstick", true, true, "Icon_lipstick_01", "Icon_lipstick_01a",
       "(0, -25, 0)", "(-42.6, 95.5, 0)"},
      {"Lipgloss_10", "Lipgloss", true, true, "Icon_lipgloss_10", "Icon_lipgloss", "(9, -32, 0)",
       "(-37, 84, 0)", "Icon_lipgloss_10a|(-34, 85, 0)"},
      {"Dance_03", "Dance", true, false, "dance_03", nullptr},
      {"Dance_10", "Dance", true, false, "dance_10", nullptr},
      {"shade07", "Shade", true, true, "deco07", "color", "(-5, 5, 0)", "(-57, -102, 0)",
       "deco07_1|(-56, -98, 0)"},
      {"polish20", "Polish", true, true, "color20", "color", "(-5, 5, 0)", "(-57, -102, 0)",
       "color20_1|(-56, -98, 0)"},
      {"chartlet02", "Chartlet", true, false, "chartlet02", nullptr, "(20, -40, 0)", "(-12, 0, 0)"},
      {"ring05", "Ring", true, false, "ring05", nullptr, "(15, -40, 0)", "(-12, 0, 0)"},
      // The clearing item of each of the nine categories that have one.
      {"Eyeshadow_21", "Eyeshadow", true, true, "clean01", "clean02", "(10, -14, 0)",
       "(-16, 19, 0)"},
      {"Eyeline_21", "Eyeline", true, true, "clean01", "clean02", "(10, -14, 0)", "(-16, 19, 0)"},
      {"Blusher_21", "Blusher", true, true, "clean01", "clean02", "(10, -14, 0)", "(-16, 19, 0)"},
      {"Lipstick_21", "Lipstick", true, true, "clean01", "clean02", "(10, -14, 0)", "(-16, 19, 0)"},
      {"Lipgloss_21", "Lipgloss", true, true, "clean01", "clean02", "(10, -14, 0)", "(-16, 19, 0)"},
      {"shade21", "Shade", true, true, "clean01", "clean02", "(10, -14, 0)", "(-16, 19, 0)"},
      {"polish21", "Polish", true, true, "clean01", "clean02", "(10, -14, 0)", "(-16, 19, 0)"},
      {"chartlet21", "Chartlet", true, false, "clean01", "clean02", "(10, -14, 0)", "(-16, 19, 0)"},
      {"ring21", "Ring", true, false, "clean01", "clean02", "(10, -14, 0)", "(-16, 19, 0)"},
  };
  for (const ItemCase& c : cases) {
    const ScrollItemTemplate* item = ScrollItemTemplate::Tem(c.key);
    // Ends the test on a missing key, since the checks below read through the pointer.
    ASSERT_NE(item, nullptr) << c.key;
    EXPECT_EQ(item->key, c.key);
    EXPECT_EQ(item->Type, c.type) << c.key;
    EXPECT_EQ(item->CanDrag, c.canDrag) << c.key;
    EXPECT_EQ(item->IsPaintbrush, c.paint) << c.key;
    EXPECT_EQ(item->Icon, c.icon) << c.key;
    // A null iconDrag stands for the plain icon, so such a case still checks the field instead of
    // skipping it.
    EXPECT_EQ(item->IconDrag, c.iconDrag ? c.iconDrag : c.icon) << c.key;
    EXPECT_EQ(item->Offset, c.offset) << c.key;
    EXPECT_EQ(item->Collision, c.collision) << c.key;
    EXPECT_EQ(item->CollisionIcon, c.collisionIcon) << c.key;
    EXPECT_EQ(item->LevelCondition, "") << c.key;
  }
}

TEST(ScrollItemTemplate, LookupsAreExactAndByWholeKey) {
  // Facepaint_19 and Skin_M01 exist in the dress-up table only. The others probe the case of
  // letters, since the real keys are shade01 and Brow_01, then a type name used as a key, and the
  // empty key.
  for (const char* missing :
       {"Facepaint_19", "Skin_M01", "Shade01", "SHADE01", "brow_01", "Brow", ""}) {
    EXPECT_EQ(ScrollItemTemplate::Tem(missing), nullptr) << missing;
  }
  // Brow is a type and the start of twenty keys, yet it matches nothing: Lis selects neither by
  // type nor by prefix.
  EXPECT_TRUE(ScrollItemTemplate::Lis("Brow").empty());
  // Keys turns the returned pointers into strings, so the comparison is by key and a failure
  // prints readable names.
  EXPECT_EQ(Keys(ScrollItemTemplate::Lis("Brow_01")), std::vector<std::string>{"Brow_01"});
  // Without arguments, Lis returns the whole table.
  EXPECT_EQ(ScrollItemTemplate::Lis().size(), 610u);
}

}  // namespace
