/*
 * Chooses each item's state from the worn key, the player's level and the stored new mark, and
 * keeps that mark in the preferences. Apply works on the items in list order and hands each result
 * to SetCurState.
 */
#include "widgets/trays/scroll_item_states.h"

#include <charconv>

#include "catalogue/scroll_item_template.h"
#include "engine/core/log.h"
#include "framework/storage/game_prefs.h"

namespace scroll_item_states {

bool IsNewSign(const std::string& key) { return GamePrefs().GetInt(ScrollItem::kNewSignPrefix + key, 1) != 0; }

void SetIsNewSign(const std::string& key, bool isNew) {
  eng::Preferences& prefs = GamePrefs();
  prefs.SetInt(ScrollItem::kNewSignPrefix + key, isNew ? 1 : 0);
  prefs.Save();
}

namespace {

// The level condition as an integer; a text that is no integer is logged and never limits.
bool LevelOf(const ScrollItemTemplate& record, int& level) {
  const std::string& text = record.LevelCondition;
  // The whole text must be a number: "12" gives 12, while "12a" and " 12" are refused.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), level);
  if (ec == std::errc() && end == text.data() + text.size()) return true;
  eng::LogError("ScrollItem " + record.key + ": the level condition \"" + text + "\" is no integer");
  return false;
}

}  // namespace

void Apply(const std::vector<ScrollItem*>& items, const std::string& wornKey, const std::function<int()>* queryLevel,
           bool stopAtMissingRecord) {
  for (ScrollItem* item : items) {
    if (!item) continue;
    const ScrollItemTemplate* record = item->Template;
    if (!record) {
      if (stopAtMissingRecord) {
        eng::LogWarning("Templete null plz fix it");
        // Items after this one keep the state they had.
        return;
      }
      continue;
    }
    ScrollItem::State state = ScrollItem::State::Normal;
    int level = 0;
    // The empty test keeps "nothing worn" from matching a record whose key is empty.
    if (!wornKey.empty() && record->key == wornKey) {
      state = ScrollItem::State::Selected;
      SetIsNewSign(record->key, false);
    } else if (!record->LevelCondition.empty() && queryLevel && LevelOf(*record, level) && (*queryLevel)() < level) {
      // With a condition of 10, level 9 is limited and level 10 is not. An unreadable condition
      // falls through and can still end as New.
      state = ScrollItem::State::LevelLimit;
    } else if (!record->LevelCondition.empty() && IsNewSign(record->key)) {
      state = ScrollItem::State::New;
    }
    item->SetCurState(state);
  }
}

}  // namespace scroll_item_states
