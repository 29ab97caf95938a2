#pragma once
// Everything an item tray can offer: the icon that shows it and, for items dragged onto a
// character, how the dragged icon is held and which point of it touches the character.

#include <string>
#include <string_view>

#include "catalogue/catalogue.h"

class ScrollItemTemplate : public Catalogue<ScrollItemTemplate> {
 public:
  std::string key;             // item key; for the dressable categories also the dress key
  std::string Type;            // category: the tray tab that lists it, or the dress slot it fills
  bool CanDrag = false;        // the icon can be dragged out of the tray; else a drag is a tap
  bool IsPaintbrush = false;   // a paint colour brushed on rather than put on with a tap
  std::string Icon;            // sprite name in the tray's atlas
  std::string IconDrag;        // sprite name while dragged out
  std::string Offset;          // vector text: the "Offset" child, the point under the finger
  std::string Collision;       // vector text: the "Collision" child, the point reported and dropped
  std::string CollisionIcon;   // "sprite|(x, y, z)": extra sprite shown while out; empty: none
  std::string LevelCondition;  // lowest player level as decimal digits; empty: none

  static constexpr std::string_view kTableName = "ScrollItemTemplate";
  static void FillTable(CatalogueTable<ScrollItemTemplate>& table);
};
