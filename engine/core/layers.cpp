/*
 * Holds 32 name slots, five filled at construction; names are read and set by range-checked index
 * and looked up by a linear scan.
 */
#include "engine/core/layers.h"

namespace eng {

LayerTable::LayerTable() {
  names_[kDefault] = "Default";
  names_[1] = "TransparentFX";
  names_[kIgnoreRaycast] = "Ignore Raycast";
  names_[kWater] = "Water";
  names_[kUI] = "UI";
}

const std::string& LayerTable::NameOf(int layer) const {
  static const std::string kNone;
  return layer >= 0 && layer < kCount ? names_[layer] : kNone;
}

int LayerTable::IndexOf(std::string_view name) const {
  // Unnamed slots hold empty strings, so without this an empty name would match the first of them.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (names_[i] == name) return i;
  return -1;
}

void LayerTable::SetName(int layer, std::string name) {
  if (layer >= 0 && layer < kCount) names_[layer] = std::move(name);
}

}  // namespace eng
