#pragma once
// The state pass of the catalogue trays over one list of items, and the items' new mark in
// the preferences store ("IsNewSign_" + record key: absent or 1 until first chosen).

#include <functional>
#include <string>
#include <vector>

#include "widgets/trays/scroll_item.h"

namespace scroll_item_states {

bool IsNewSign(const std::string& key);
// Stores 1 or 0 and saves the preferences store at once.
void SetIsNewSign(const std::string& key, bool isNew);

// The first rule that applies sets each item's state: the worn key is Selected (its new mark
// written as 0, with a save, every pass); a level condition above the player's level (when
// there is a level query) is LevelLimit; a level condition with the new mark set is New; else
// Normal. With stopAtMissingRecord an item without a record ends the pass with a warning.
void Apply(const std::vector<ScrollItem*>& items, const std::string& wornKey,
           const std::function<int()>* queryLevel, bool stopAtMissingRecord);

}  // namespace scroll_item_states
