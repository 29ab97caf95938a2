#pragma once
// What a role wears in a dress slot when nothing has been chosen for it; keyed "role:slot".

#include <string>
#include <string_view>

#include "catalogue/catalogue.h"

class DefaultDressupTemplate : public Catalogue<DefaultDressupTemplate> {
 public:
  std::string key;       // role key, ":", slot name ("1001:Hair")
  std::string DressKey;  // dress key that counts as worn; empty when the slot has no default item
  std::string ResName;   // what the model loads: resource path(s) joined with ",", or a child name
  std::string LocationAdjust;  // dress: vector text of the shadow's scale; otherwise empty

  static constexpr std::string_view kTableName = "DefaultDressupTemplate";
  static void FillTable(CatalogueTable<DefaultDressupTemplate>& table);
};
