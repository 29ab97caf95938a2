/*
 * Builds the item tray's rows from two compact tables, one of categories and one of drag looks.
 * FillTable walks the categories in order and counts rows across the icon runs of each; the key
 * comes from that count, the icon from the run's own number, which may differ. Where a category
 * has a drag look, ApplyDragLook then writes the drag fields over the defaults. The runs must
 * cover exactly the declared number of rows, or the build ends in a CatalogueError.
 */
#include "catalogue/scroll_item_template.h"

#include <initializer_list>
#include <span>

#include "catalogue/numbered_text.h"

namespace {

using catalogue_rows::Numbered;

// The icons of consecutive rows of a category: a pattern numbered first to last, a pattern
// numbered by a list, or one plain name.
struct IconRun {
  std::string_view pattern;
  // Both bounds are included, so 4 to 9 makes six rows; they are ignored when numbers is filled.
  int first = 0;
  int last = 0;
  std::span<const int> numbers = {};

  // A plain name has the bounds 0 and 0, which count as 0 - 0 + 1 = one row.
  int Rows() const { return numbers.empty() ? last - first + 1 : static_cast<int>(numbers.size()); }
  // i counts from 0 within this run. Hair's list holds 16 at index 11, so Hair_12 shows
  // Icon_hair_16.
  int Number(int i) const {
    return numbers.empty() ? first + i : numbers[static_cast<std::size_t>(i)];
  }
};

constexpr IconRun Run(std::string_view pattern, int first, int last) {
  return {pattern, first, last};
}
// The number 0 does not show, because a name without braces leaves Numbered nothing to fill in.
constexpr IconRun Name(std::string_view name) { return {name, 0, 0}; }
// The span only refers to the list, so the array must outlive the run; the lists used here have
// static storage.
constexpr IconRun Listed(std::string_view pattern, std::span<const int> numbers) {
  return {pattern, 0, 0, numbers};
}

struct Category {
  std::string_view type;
  // Compared with the runs in FillTable, so a new row has to be entered in both.
  int rows;
  std::string_view key;  // numbered 1 to rows
  // Runs follow one another in key order. Eyes changes its digits midway: Eyes_10 shows
  // Icon_eyes_10, Eyes_11 shows Icon_eyes_011.
  std::initializer_list<IconRun> icons;
};

// Rows count from 1 but these icons from 0: Coat01 shows coat00, Coat02 shows coat04 and Coat10
// shows coat01.
constexpr int kCoatIconNumbers[] = {0, 4, 2, 3, 5, 6, 7, 8, 9, 1, 10, 11, 12, 13, 14};

// Every category, in table order; each is one contiguous run of rows in key order.
const Category kCategories[] = {
    {"Skin", 4, "Skin_{NN}", {Run("skin{NN}", 1, 4)}},
    {"Brow", 20, "Brow_{NN}", {Run("Icon_brow_{NN}", 1, 20)}},
    {"Eyeshadow", 21, "Eyeshadow_{NN}", {Run("Icon_eyeshadow_{NN}", 1, 20), Name("clean01")}},
    {"Eyelash", 20, "Eyelash_{NN}", {Run("Icon_eyelash_{NN}", 1, 20)}},
    {"Eyes", 20, "Eyes_{NN}", {Run("Icon_eyes_{NN}", 1, 10), Run("Icon_eyes_{NNN}", 11, 20)}},
    {"Eyeline", 21, "Eyeline_{NN}", {Run("Icon_eyeline_{NN}", 1, 20), Name("clean01")}},
    {"Blusher", 21, "Blusher_{NN}", {Run("Icon_blusher_{NN}", 1, 20), Name("clean01")}},
    {"Lipstick", 21, "Lipstick_{NN}", {Run("Icon_lipstick_{NN}", 1, 20), Name("clean01")}},
    {"Lipgloss", 21, "Lipgloss_{NN}", {Run("Icon_lipgloss_{NN}", 1, 20), Name("clean01")}},
    {"Facepaint", 18, "Facepaint_{NN}", {Run("Icon_facepaint_{NN}", 1, 18)}},
    {"Dress", 28, "Dress_{NN}", {Run("Icon_dress_{NN}", 1, 28)}},
    // A hair icon shows the model the row loads.
    {"Hair", 28, "Hair_{NN}", {Listed("Icon_hair_{NN}", catalogue_rows::kHairModelNumbers)}},
    {"Earring", 20, "Earring_{NN}", {Run("Icon_eraring_{NN}", 1, 20)}},
    {"Necklace", 20, "Necklace_{NN}", {Run("Icon_necklace_{NN}", 1, 20)}},
    {"Glove", 20, "Glove_{NN}", {Run("Icon_glove_{NN}", 1, 20)}},
    {"Bracelets", 20, "Bracelets_{NN}", {Run("Icon_bracelet_{NN}", 1, 20)}},
    {"Shoes", 20, "Shoes_{NN}", {Run("Icon_shoes_{NN}", 1, 20)}},
    {"Crown", 20, "Crown_{NN}", {Run("Icon_crown_{NN}", 1, 20)}},
    {"Dance", 10, "Dance_{NN}", {Run("dance_{NN}", 1, 10)}},
    {"Particle", 10, "show{NNN}", {Run("particle{NN}", 1, 9), Name("particle010")}},
    {"photo", 5, "photo{NN}", {Run("photo_{N}", 1, 5)}},
    {"Shape", 5, "shape{NN}", {Listed("shape{NN}", catalogue_rows::kShapeModelNumbers)}},
    {"Shade", 21, "shade{NN}", {Run("deco{NN}", 1, 20), Name("clean01")}},
    {"Polish", 21, "polish{NN}", {Run("color{NN}", 1, 20), Name("clean01")}},
    {"Chartlet", 21, "chartlet{NN}", {Run("chartlet{NN}", 1, 20), Name("clean01")}},
    {"Ring", 21, "ring{NN}", {Run("ring{NN}", 1, 20), Name("clean01")}},
    {"Hair_M", 21, "Hair_M{NN}", {Run("hairprince{NN}", 1, 21)}},
    {"Shirt", 15, "Shirt{NN}", {Run("shirt{NN}", 1, 15)}},
    {"Chest", 15, "Chest{NN}", {Run("neck{NN}", 1, 15)}},
    {"Coat", 15, "Coat{NN}", {Listed("coat{NN}", kCoatIconNumbers)}},
    {"Trousers", 15, "Trousers{NN}",
     {Run("pants{NN}", 1, 2), Name("pants10"), Run("pants{NN}", 4, 9), Name("pants03"),
      Run("pants{NN}", 11, 15)}},
    {"Shoes_M", 15, "Shoes_M{NN}", {Run("shoes{NN}", 1, 15)}},
    {"Moveprincess", 5, "Moveprincess_{NN}", {Run("moveprincess{NN}", 1, 5)}},
    {"Moveprince", 5, "Moveprince_{NN}", {Run("moveprince{NN}", 1, 5)}},
    {"Together", 5, "Together_{NN}", {Run("together{NN}", 1, 5)}},
    {"Back", 5, "Back_{NN}", {Run("back{NN}", 1, 5)}},
    {"Carpet", 7, "Carpet_{NN}", {Run("carpet{NN}", 1, 7)}},
    {"Effect", 10, "Effect_{NN}", {Run("particle{NN}", 1, 10)}},
};

// A marker, not a sprite name: the look drags the tray icon itself.
constexpr std::string_view kAsIcon = "=Icon";

// How the rows of a draggable category are held while dragged; "{NN}" is the row's number.
struct DragLook {
  std::string_view type;
  bool paint;
  bool hasClearingItem;  // its row 21 is the tool that clears the category from the character
  std::string_view iconDrag;
  std::string_view offset;
  std::string_view collision;
  std::string_view collisionIcon;
};

constexpr DragLook kDragLooks[] = {
    {"Eyeshadow", true, true, "Icon_eyeshadow", "(0, -49, 0)", "(0, 141, 0)",
     "Icon_eyeshadow_{NN}a|(0, 141, 0)"},
    {"Eyeline", true, true, "Icon_eyeline", "(18, -75, 0)", "(-54, 130, 0)",
     "Icon_eyeline_{NN}a|(-7, 0, 0)"},
    {"Blusher", true, true, "Icon_blusher_{NN}a", "(16, -20, 0)", "(-28.9, 117.5, 0)", ""},
    {"Lipstick", true, true, "Icon_lipstick_{NN}a", "(0, -25, 0)", "(-42.6, 95.5, 0)", ""},
    {"Lipgloss", true, true, "Icon_lipgloss", "(9, -32, 0)", "(-37, 84, 0)",
     "Icon_lipgloss_{NN}a|(-34, 85, 0)"},
    {"Dance", false, false, kAsIcon, "", "", ""},
    {"Shape", false, false, kAsIcon, "(10, -35, 0)", "(10, 0, 0)", ""},
    {"Shade", true, true, "color", "(-5, 5, 0)", "(-57, -102, 0)", "deco{NN}_1|(-56, -98, 0)"},
    {"Polish", true, true, "color", "(-5, 5, 0)", "(-57, -102, 0)", "color{NN}_1|(-56, -98, 0)"},
    {"Chartlet", false, true, kAsIcon, "(20, -40, 0)", "(-12, 0, 0)", ""},
    {"Ring", false, true, kAsIcon, "(15, -40, 0)", "(-12, 0, 0)", ""},
};

constexpr int kClearingRow = 21;

// Null means that the category has no drag look, and its items keep CanDrag false.
const DragLook* FindDragLook(std::string_view type) {
  for (const DragLook& look : kDragLooks) {
    if (look.type == type) return &look;
  }
  return nullptr;
}

void ApplyDragLook(ScrollItemTemplate& item, const DragLook& look, int number) {
  item.CanDrag = true;
  item.IsPaintbrush = look.paint;
  // The clearing tool has its own sprite and hold points. Returning here keeps CollisionIcon
  // empty, so no extra sprite numbered 21 is named; the paintbrush flag set above still applies.
  if (look.hasClearingItem && number == kClearingRow) {
    item.IconDrag = "clean02";
    item.Offset = "(10, -14, 0)";
    item.Collision = "(-16, 19, 0)";
    return;
  }
  // FillTable has already put the tray icon in IconDrag. Blusher row 3 gets Icon_blusher_03a,
  // while Eyeline's pattern has no braces and gives its twenty colours one shared sprite.
  if (look.iconDrag != kAsIcon) item.IconDrag = Numbered(look.iconDrag, number);
  item.Offset = look.offset;
  item.Collision = look.collision;
  // Only the braces change, so the position after the bar passes through: Eyeline row 3 gives
  // "Icon_eyeline_03a|(-7, 0, 0)".
  item.CollisionIcon = Numbered(look.collisionIcon, number);
}

}  // namespace

void ScrollItemTemplate::FillTable(CatalogueTable<ScrollItemTemplate>& table) {
  for (const Category& category : kCategories) {
    const DragLook* look = FindDragLook(category.type);
    // Continues from run to run while i restarts: Eyeshadow's clean01 is i = 0 of its run but row
    // 21.
    int number = 0;
    for (const IconRun& run : category.icons) {
      for (int i = 0; i < run.Rows(); ++i) {
        ++number;
        ScrollItemTemplate item;
        item.key = Numbered(category.key, number);
        item.Type = category.type;
        item.Icon = Numbered(run.pattern, run.Number(i));
        item.IconDrag = item.Icon;
        if (look != nullptr) ApplyDragLook(item, *look, number);
        table.Add(std::move(item));
      }
    }
    // Catches a run edited without its count: ending Trousers at 14 instead of 15 would cover 14
    // rows and throw.
    if (number != category.rows) {
      throw CatalogueError(std::string(kTableName) + ": the icons of \"" +
                           std::string(category.type) + "\" cover " + std::to_string(number) +
                           " rows, not " + std::to_string(category.rows));
    }
  }
}
