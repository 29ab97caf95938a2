#pragma once
// How every wearable item is put on a character: what it loads or switches on, the dress's
// shadow scale, and where its change effect shows.

#include <string>
#include <string_view>

#include "catalogue/catalogue.h"

class DressupTemplate : public Catalogue<DressupTemplate> {
 public:
  std::string key;             // item key, the same as the tray item's
  std::string Type;            // slot type: a character model's slot name, or a nail-art type
  std::string LocationAdjust;  // "Dress": vector text of the shadow's scale; "Crown": "_NN"
  std::string ResName;         // resource path(s) joined with ",", or a model child's name
  std::string EffectPoint;     // ","-separated model children where the change effect shows
  std::string EffectName;      // ","-separated particle templates, paired with EffectPoint

  static constexpr std::string_view kTableName = "DressupTemplate";
  static void FillTable(CatalogueTable<DressupTemplate>& table);
};
