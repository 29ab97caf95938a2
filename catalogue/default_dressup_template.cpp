#include "catalogue/default_dressup_template.h"

namespace {

struct Row {
  std::string_view key, dressKey, resName, locationAdjust;
};

// The princess's 18 slots, then the prince's 7; this order is the table's own.
constexpr Row kRows[] = {
    {"1001:Brow", "Brow_01", "Entities/Character/Materials/brow_01", ""},
    {"1001:Eyes", "Eyes_01", "Entities/Character/Materials/eyes_01", ""},
    {"1001:Eyelash", "Eyelash_01", "Entities/Character/Materials/eyelash_01", ""},
    {"1001:Eyeline", "", "", ""},
    {"1001:Eyeshadow", "", "", ""},
    {"1001:Blusher", "", "", ""},
    {"1001:Lipstick", "", "", ""},
    {"1001:Lipgloss", "", "", ""},
    {"1001:Facepaint", "", "", ""},
    {"1001:Hair", "Hair_01", "Entities/DressUp/Prefab/hair_01", ""},
    {"1001:Earring", "", "", ""},
    {"1001:Necklace", "", "", ""},
    {"1001:Dress", "Dress_01", "dress_01", "(1.3, 1.3, 1.3)"},
    {"1001:Bracelets", "", "", ""},
    // The glove slot loads its bare material although no dress key counts as worn.
    {"1001:Glove", "", "Entities/Character/Materials/glove_00", ""},
    {"1001:Shoes", "Shoes_01", "Entities/Character/Materials/shoes_01", ""},
    {"1001:Crown", "", "", ""},
    {"1001:Skin", "Skin_01",
     "Entities/Character/Texture/princess_01_body_d,Entities/Character/Texture/princess_01_head_d",
     ""},
    {"1002:Hair_M", "Hair_M01", "hair_01", ""},
    {"1002:Shirt", "Shirt01", "Entities/Character/Materials/shirt_01", ""},
    // The chest slot counts its first item as worn with nothing to load.
    {"1002:Chest", "Chest01", "", ""},
    {"1002:Coat", "Coat01", "coat_01", ""},
    {"1002:Trousers", "Trousers01", "pants_01", ""},
    {"1002:Shoes_M", "Shoes_M01", "shoes_01", ""},
    {"1002:Skin_M", "Skin_M01", "Entities/Character/Texture/prince_01_d_01", ""},
};

}  // namespace

void DefaultDressupTemplate::FillTable(CatalogueTable<DefaultDressupTemplate>& table) {
  for (const Row& row : kRows) {
    DefaultDressupTemplate record;
    record.key = row.key;
    record.DressKey = row.dressKey;
    record.ResName = row.resName;
    record.LocationAdjust = row.locationAdjust;
    table.Add(std::move(record));
  }
}
