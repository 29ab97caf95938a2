/*
 * Asks for the worn key once per pass but hands the level on as a query, null when no handler is
 * bound, so the pass can skip level limits.
 */
#include "widgets/trays/scroll_item_relays.h"

#include "widgets/trays/scroll_item_states.h"

void ScrollItemRelays::ApplyStates(const std::vector<ScrollItem*>& items, const std::string& type,
                                   bool stopAtMissingRecord) {
  const std::string worn = OnQueryItem.Count() > 0 ? OnQueryItem.Invoke(type) : std::string();
  const std::function<int()> level = [this] { return OnQueryLevel.Invoke(); };
  scroll_item_states::Apply(items, worn, OnQueryLevel.Count() > 0 ? &level : nullptr, stopAtMissingRecord);
}
