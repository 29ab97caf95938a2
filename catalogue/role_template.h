#pragma once
// The selectable roles and the object template each role's model is made from.

#include <string>
#include <string_view>

#include "catalogue/catalogue.h"

class RoleTemplate : public Catalogue<RoleTemplate> {
 public:
  std::string key;             // role key: "1001" the princess, "1002" the prince
  std::string Icon;            // sprite name of the role's icon
  std::string PrefabPathName;  // resource path of the model's object template

  static constexpr std::string_view kTableName = "RoleTemplate";
  static void FillTable(CatalogueTable<RoleTemplate>& table);
};
