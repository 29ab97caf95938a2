/*
 * Checks that rows of one catalogue table agree with the rows they name in another: tray items
 * with dress rows, dress effects with sounds, default outfits with roles and dress rows. Each test
 * walks a table through Dic, finds the partner by key with Tem, and gathers what it saw into sets
 * or maps. Comparing those with exact literals catches surplus entries as well as missing ones.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "catalogue/default_dressup_template.h"
#include "catalogue/dressup_template.h"
#include "catalogue/role_template.h"
#include "catalogue/scroll_item_template.h"
#include "catalogue/sound_template.h"
#include "tests/catalogue/catalogue_test_util.h"

namespace {

using catalogue_test::Split;

std::set<std::string> DressTypes() {
  std::set<std::string> types;
  for (const DressupTemplate& row : DressupTemplate::Dic()) types.insert(row.Type);
  return types;
}

TEST(CatalogueCrossChecks, EveryDressableTrayItemHasADressRowOfItsTypeInTheSameOrder) {
  const std::set<std::string> dressTypes = DressTypes();
  std::map<std::string, std::vector<std::string>> trayKeysByType, dressKeysByType;
  std::set<std::string> undressableTypes;
  for (const ScrollItemTemplate& item : ScrollItemTemplate::Dic()) {
    if (!dressTypes.contains(item.Type)) {
      undressableTypes.insert(item.Type);
      continue;
    }
    const DressupTemplate* row = DressupTemplate::Tem(item.key);
    ASSERT_NE(row, nullptr) << item.key;
    EXPECT_EQ(row->Type, item.Type) << item.key;
    trayKeysByType[item.Type].push_back(item.key);
  }
  EXPECT_EQ(trayKeysByType.size(), 29u);
  EXPECT_EQ(undressableTypes,
            (std::set<std::string>{"Dance", "Particle", "photo", "Moveprincess", "Moveprince",
                                   "Together", "Back", "Carpet", "Effect"}));

  std::vector<std::string> withoutTrayItem;
  for (const DressupTemplate& row : DressupTemplate::Dic()) {
    // Rows without a tray item stay out of dressKeysByType; otherwise Facepaint would hold 20 keys
    // against the tray's 18 and the two maps could not match.
    if (ScrollItemTemplate::Tem(row.key) == nullptr) {
      withoutTrayItem.push_back(row.key);
    } else {
      dressKeysByType[row.Type].push_back(row.key);
    }
  }
  // The vectors inside the maps compare element by element, so the order of keys within a type
  // counts, while the order of the types does not.
  EXPECT_EQ(dressKeysByType, trayKeysByType);
  EXPECT_EQ(withoutTrayItem, (std::vector<std::string>{"Facepaint_19", "Facepaint_20", "Skin_M01",
                                                       "Skin_M02", "Skin_M03", "Skin_M04"}));
}

TEST(CatalogueCrossChecks, EveryEffectADressPieceShowsHasAParticleSound) {
  std::set<std::string> effects;
  for (const DressupTemplate& row : DressupTemplate::Dic()) {
    // Erasers name an effect but no point, so their clean effect is left out of the set checked
    // below.
    if (row.EffectPoint.empty() || row.EffectName.empty()) continue;
    for (const std::string& path : Split(row.EffectName, ',')) {
      // Keeps what follows the last slash: Particles/p001/makeupface01 gives makeupface01. Without
      // a slash, rfind returns npos, adding 1 wraps to 0 and the whole path is kept.
      const std::string id = path.substr(path.rfind('/') + 1);
      effects.insert(id);
      EXPECT_NE(SoundTemplate::Tem("Particles:" + id), nullptr) << row.key << " shows " << path;
    }
  }
  EXPECT_EQ(effects,
            (std::set<std::string>{"makeupface01", "makeupface02", "change003", "change004",
                                   "change005", "change006", "change007", "change008", "change009",
                                   "changedress", "man001", "man002"}));
}

TEST(CatalogueCrossChecks, DefaultOutfitsNameTheSlotsAndDressRowsOfTheirRoles) {
  std::set<std::string> slots;
  for (const DefaultDressupTemplate& fallback : DefaultDressupTemplate::Dic()) {
    const auto parts = Split(fallback.key, ':');
    ASSERT_EQ(parts.size(), 2u) << fallback.key;
    EXPECT_NE(RoleTemplate::Tem(parts[0]), nullptr) << fallback.key;
    // Recorded before the empty DressKey is skipped, so a slot with no default piece still counts.
    slots.insert(parts[1]);
    if (fallback.DressKey.empty()) continue;
    const DressupTemplate* row = DressupTemplate::Tem(fallback.DressKey);
    ASSERT_NE(row, nullptr) << fallback.key;
    EXPECT_EQ(row->Type, parts[1]) << fallback.key;
  }
  // The dress slots are the dress-up types other than nail art.
  std::set<std::string> slotTypes = DressTypes();
  for (const char* nailArt : {"Shape", "Shade", "Polish", "Chartlet", "Ring"})
    slotTypes.erase(nailArt);
  EXPECT_EQ(slots, slotTypes);
  EXPECT_EQ(slots.size(), 25u);
}

}  // namespace
