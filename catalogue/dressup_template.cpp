/*
 * Builds the table of wearable items from one pattern per type, so that hundreds of rows need only
 * a short list of rules. FillTable walks the rules in order, numbers the rows of each from 1,
 * fills in the patterns and lets ApplyExceptions change the rows that differ before they are
 * stored. Skin and dress resources, the second glove effect and the eraser rows come from separate
 * arrays, whose positions, numbers or keys have to stay in step with the rules.
 */
#include "catalogue/dressup_template.h"

#include <algorithm>
#include <span>

#include "catalogue/numbered_text.h"

namespace {

using catalogue_rows::Numbered;

// A placeholder for types whose resource names follow no pattern; ApplyExceptions overwrites it in
// every Skin and Dress row.
constexpr std::string_view kListedBelow = "";
constexpr std::string_view kFaceEffect = "Particles/p001/makeupface01";

// The rule of each type, in table order; "{NN}" is the row's own number, or its entry of
// `numbers` where the type's models are numbered differently from its keys.
struct TypeRule {
  std::string_view type;
  // Numbers run from 1 to this value inclusive. For Skin and Dress it must equal the length of the
  // array that lists their resources.
  int rows;
  std::string_view key;
  std::string_view resName;
  // Where a type has several points they are joined with commas, and the effect names follow in
  // the same order, as for the left and right glove.
  std::string_view effectPoint;
  std::string_view effectName;
  // Rules are filled by position, so one that needs numbers but no adjustment writes {} here, as
  // Hair does.
  std::string_view locationAdjust = {};
  std::span<const int> numbers = {};
};

// Indexed by key number less one: the second coat loads model 4, the third model 2 and the fourth
// model 3, while the others keep their own number.
constexpr int kCoatModelNumbers[] = {1, 4, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

constexpr TypeRule kRules[] = {
    {"Skin", 4, "Skin_{NN}", kListedBelow, "Epos1", kFaceEffect},
    {"Brow", 20, "Brow_{NN}", "Entities/Character/Materials/brow_{NN}", "Epos1", kFaceEffect},
    {"Eyes", 20, "Eyes_{NN}", "Entities/Character/Materials/eyes_{NN}", "Epos1", kFaceEffect},
    {"Eyelash", 20, "Eyelash_{NN}", "Entities/Character/Materials/eyelash_{NN}", "Epos1",
     kFaceEffect},
    {"Eyeline", 21, "Eyeline_{NN}", "Entities/Character/Texture/eyeline_{NN}_d", "", ""},
    {"Eyeshadow", 21, "Eyeshadow_{NN}", "Entities/Character/Texture/eyeshadow_{NN}_d", "", ""},
    {"Blusher", 21, "Blusher_{NN}", "Entities/Character/Texture/blusher_{NN}_d", "", ""},
    // Lipstick and lipgloss name each other's textures; the content is authored to match.
    {"Lipstick", 21, "Lipstick_{NN}", "Entities/Character/Texture/lipgloss_{NN}_d", "", ""},
    {"Lipgloss", 21, "Lipgloss_{NN}", "Entities/Character/Texture/lipstick_{NN}_d", "", ""},
    {"Facepaint", 20, "Facepaint_{NN}", "Entities/Character/Texture/facepaint_{NN}_d", "Epos2",
     "Particles/p001/makeupface02"},
    {"Hair", 28, "Hair_{NN}", "Entities/DressUp/Prefab/hair_{NN}", "Epos4",
     "Particles/p002/change004", {}, catalogue_rows::kHairModelNumbers},
    {"Earring", 20, "Earring_{NN}", "Entities/Character/Materials/eraring_{NN}", "Epos2",
     "Particles/p002/change007"},
    {"Necklace", 20, "Necklace_{NN}", "necklace_{NN}", "Epos2", "Particles/p002/change003"},
    // The right glove's effect is appended per row (kGlovesWithChange009).
    {"Glove", 20, "Glove_{NN}", "Entities/Character/Materials/glove_{NN}", "Epos5_L,Epos5_R",
     "Particles/p002/change008,"},
    {"Dress", 28, "Dress_{NN}", kListedBelow, "Epos3", "Particles/p002/changedress"},
    {"Bracelets", 20, "Bracelets_{NN}",
     "Entities/Character/Materials/bracelet_{NN},Entities/Character/Materials/bracelet_{NN}",
     "Epos5_L,Epos5_R", "Particles/p002/change005,Particles/p002/change005"},
    {"Shoes", 20, "Shoes_{NN}", "Entities/Character/Materials/shoes_{NN}", "Epos3",
     "Particles/p002/change009"},
    {"Crown", 20, "Crown_{NN}", "Entities/DressUp/Prefab/crown_{NN}", "Epos6",
     "Particles/p002/change006", "_{NN}"},
    {"Shape", 5, "shape{NN}", "shape_{NN}", "", "", {}, catalogue_rows::kShapeModelNumbers},
    {"Shade", 21, "shade{NN}", "Entities/Character/Texture/deco_d_{NN}", "", ""},
    {"Polish", 21, "polish{NN}", "Entities/Character/Texture/color_d_{NN}", "", ""},
    {"Chartlet", 21, "chartlet{NN}", "Entities/Character/Texture/chartlet_d_{NN}", "", ""},
    {"Ring", 21, "ring{NN}", "Entities/Character/Prefab/ring_{NN}", "", ""},
    {"Hair_M", 21, "Hair_M{NN}", "hair_{NN}", "Bone035", "Particles/P004/man001"},
    {"Shirt", 15, "Shirt{NN}", "Entities/Character/Materials/shirt_{NN}", "A1",
     "Particles/P004/man001"},
    {"Chest", 15, "Chest{NN}", "Entities/Character/Materials/pants_{NN}", "A1",
     "Particles/P004/man001"},
    {"Coat", 15, "Coat{NN}", "coat_{NN}", "A2", "Particles/P004/man002", {}, kCoatModelNumbers},
    {"Trousers", 15, "Trousers{NN}", "pants_{NN}", "A2", "Particles/P004/man002"},
    {"Shoes_M", 15, "Shoes_M{NN}", "shoes_{NN}", "A2", "Particles/P004/man002"},
    {"Skin_M", 4, "Skin_M{NN}", "Entities/Character/Texture/prince_01_d_{NN}", "", ""},
};

// An empty list means that the key number is also the model number. Any other list needs exactly
// one entry per row, so that FillTable's lookup at number - 1 stays in range; changing the row
// count of such a type without its list stops the build.
constexpr bool EveryListCoversItsRows() {
  for (const TypeRule& rule : kRules) {
    if (!rule.numbers.empty() && rule.numbers.size() != static_cast<std::size_t>(rule.rows))
      return false;
  }
  return true;
}
static_assert(EveryListCoversItsRows());

// Skin rows in full: body then head texture.
constexpr std::string_view kSkinResNames[] = {
    "Entities/Character/Texture/princess_01_body_d,Entities/Character/Texture/princess_01_head_d",
    "Entities/Character/Texture/princess_02_body_d,Entities/Character/Texture/princess_02_head_d",
    "Entities/Character/Texture/princess_04_body_d,Entities/Character/Texture/princess_04_head_d",
    "Entities/Character/Texture/princess_03_body_d,Entities/Character/Texture/princess_03_head_d",
};
static_assert(std::size(kSkinResNames) == 4);

// Dress rows in full: the shadow's scale and the dress object.
struct DressRow {
  std::string_view locationAdjust, resName;
};
// The position decides which dress a key gets, not the number in the name: the twelfth entry makes
// Dress row 12 load dress_15, and row 13 loads dress_12. Inserting an entry in the middle would
// shift every later key to another dress.
constexpr DressRow kDressRows[] = {
    {"(1.3, 1.3, 1.3)", "dress_01"},
    {"(1.4, 1.4, 1.4)", "dress_02"},
    {"(0.7, 0.7, 0.7)", "dress_03"},
    {"(1.3, 1.3, 1.3)", "dress_04"},
    {"(1.3, 1.3, 1.3)", "dress_05"},
    {"(0.7, 0.7, 0.7)", "dress_06"},
    {"(1.3, 1.3, 1.3)", "dress_07"},
    {"(0.7, 0.7, 0.7)", "dress_08"},
    {"(0.9, 0.9, 0.9)", "dress_09"},
    {"(1.3, 1.3, 1.3)", "dress_10"},
    {"(0.7, 0.7, 0.7)", "dress_11"},
    {"(0.7, 0.7, 0.7)", "dress_15"},
    {"(1.3, 1.3, 1.3)", "dress_12"},
    {"(0.7, 0.7, 0.7)", "dress_16"},
    {"(1.3, 1.3, 1.3)", "dress_26"},
    {"(0.9, 0.9, 0.9)", "dress_20"},
    {"(1.3, 1.3, 1.3)", "dress_23"},
    {"(0.7, 0.7, 0.7)", "dress_13"},
    {"(0.7, 0.7, 0.7)", "dress_22"},
    {"(1.3, 1.3, 1.3)", "dress_28"},
    {"(1.3, 1.3, 1.3)", "dress_27"},
    {"(0.9, 0.9, 0.9)", "dress_25"},
    {"(0.7, 0.7, 0.7)", "dress_14"},
    {"(1.3, 1.3, 1.3)", "dress_19"},
    {"(0.7, 0.7, 0.7)", "dress_17"},
    {"(0.9, 0.9, 0.9)", "dress_18"},
    {"(1.3, 1.3, 1.3)", "dress_21"},
    {"(0.7, 0.7, 0.7)", "dress_24"},
};
static_assert(std::size(kDressRows) == 28);

// The gloves whose right-hand effect is change009 rather than change008.
constexpr int kGlovesWithChange009[] = {2, 4, 6, 8, 10, 13, 15, 17, 20};

// Row 21 of these types is the tray's eraser: a clean or base texture, and no effect.
struct EraserRow {
  // Compared with the finished key, so it must match the rule's spelling and case, such as
  // chartlet21 with a small c.
  std::string_view key, resName;
};
constexpr EraserRow kEraserRows[] = {
    {"Eyeline_21", "Entities/Character/Texture/clean"},
    {"Eyeshadow_21", "Entities/Character/Texture/clean"},
    {"Blusher_21", "Entities/Character/Texture/clean"},
    {"Lipstick_21", "Entities/Character/Texture/clean"},
    {"Lipgloss_21", "Entities/Character/Texture/clean"},
    {"chartlet21", "Entities/Character/Texture/clean"},
    {"shade21", "Entities/Character/Texture/color_d"},
    {"polish21", "Entities/Character/Texture/color_d"},
    {"ring21", ""},
};
constexpr int kEraserRow = 21;

// The rows that depart from their type's rule.
void ApplyExceptions(DressupTemplate& row, int number) {
  // Numbers start at 1 and arrays at 0. Only the Skin and Dress branches use the index, since
  // their arrays hold one entry for every row.
  const auto index = static_cast<std::size_t>(number - 1);
  if (row.Type == "Skin") {
    row.ResName = kSkinResNames[index];
  } else if (row.Type == "Dress") {
    row.LocationAdjust = kDressRows[index].locationAdjust;
    row.ResName = kDressRows[index].resName;
  } else if (row.Type == "Glove") {
    const bool change009 =
        std::ranges::find(kGlovesWithChange009, number) != std::end(kGlovesWithChange009);
    // Appends to the rule's text, which already holds the left effect and ends in a comma. Glove 4
    // is in the list and gets change008 then change009; glove 3 is not and gets change008 twice.
    row.EffectName += change009 ? "Particles/p002/change009" : "Particles/p002/change008";
  } else if (row.key == "Bracelets_20") {
    // The left bracelet repeats the material of the row before.
    row.ResName =
        "Entities/Character/Materials/bracelet_19,Entities/Character/Materials/bracelet_20";
  } else if (number == kEraserRow) {
    // Hair and Hair_M also have a row 21, but no eraser key matches theirs, so they leave the loop
    // unchanged.
    for (const EraserRow& eraser : kEraserRows) {
      if (eraser.key != row.key) continue;
      // Replaces the name made from the pattern even when the eraser's own is empty, as for
      // ring21.
      row.ResName = eraser.resName;
      row.EffectPoint.clear();
      row.EffectName = "Particles/p001/clean";
    }
  }
}

}  // namespace

// Rows go in by rule and then by number, which is the order a reader of the table sees. Add throws
// on a repeated key, so two rules must not produce the same one.
void DressupTemplate::FillTable(CatalogueTable<DressupTemplate>& table) {
  for (const TypeRule& rule : kRules) {
    for (int number = 1; number <= rule.rows; ++number) {
      // Only the resource name uses the model number; the key and the location adjustment keep the
      // row's own. Crown 12, for instance, gets the adjustment _12.
      const int model =
          rule.numbers.empty() ? number : rule.numbers[static_cast<std::size_t>(number - 1)];
      DressupTemplate row;
      row.key = Numbered(rule.key, number);
      row.Type = rule.type;
      row.LocationAdjust = Numbered(rule.locationAdjust, number);
      row.ResName = Numbered(rule.resName, model);
      row.EffectPoint = rule.effectPoint;
      row.EffectName = rule.effectName;
      // Has to follow the assignments above, because it reads Type and key and extends EffectName,
      // and to precede Add, which moves the row into the table and indexes it by its key.
      ApplyExceptions(row, number);
      table.Add(std::move(row));
    }
  }
}
