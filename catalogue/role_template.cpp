/*
 * Adds four roles, keyed "1001" to "1004", each pairing an icon with the object template that has
 * the same number.
 */
#include "catalogue/role_template.h"

void RoleTemplate::FillTable(CatalogueTable<RoleTemplate>& table) {
  table.Add({{}, "1001", "PonyIcon_01", "Entities/Character/Prefab/princess_01"});
  table.Add({{}, "1002", "PonyIcon_02", "Entities/Character/Prefab/princess_02"});
  table.Add({{}, "1003", "PonyIcon_03", "Entities/Character/Prefab/princess_03"});
  table.Add({{}, "1004", "PonyIcon_04", "Entities/Character/Prefab/princess_04"});
}
