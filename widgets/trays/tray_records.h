#pragma once
// The tray-item records a tray lists: the catalogue's table, or (for tests and tools) another
// table of the same records.

#include <string_view>
#include <vector>

#include "catalogue/scroll_item_template.h"

namespace tray_records {

// The table to walk: `table`, or the catalogue's when none is given.
inline const CatalogueTable<ScrollItemTemplate>& Of(const CatalogueTable<ScrollItemTemplate>* table) {
  return table ? *table : ScrollItemTemplate::Dic();
}

// The records of one category, in table order.
inline std::vector<const ScrollItemTemplate*> OfType(const CatalogueTable<ScrollItemTemplate>* table,
                                                     std::string_view type) {
  std::vector<const ScrollItemTemplate*> found;
  for (const ScrollItemTemplate& record : Of(table))
    if (record.Type == type) found.push_back(&record);
  return found;
}

}  // namespace tray_records
