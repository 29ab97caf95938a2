#pragma once
// Layer names 0..31. An unknown name gives -1 (callers then pick bit 31 themselves).

#include <array>
#include <string>
#include <string_view>

namespace eng {

class LayerTable {
 public:
  static constexpr int kCount = 32;
  static constexpr int kDefault = 0;
  static constexpr int kIgnoreRaycast = 2;
  static constexpr int kWater = 4;
  static constexpr int kUI = 5;

  LayerTable();
  const std::string& NameOf(int layer) const;  // empty for unnamed or out of range
  int IndexOf(std::string_view name) const;   // -1 when no layer has that name
  void SetName(int layer, std::string name);
  // Every layer but the ignore-ray-cast one.
  static constexpr unsigned kDefaultRaycastMask = ~(1u << kIgnoreRaycast);

 private:
  std::array<std::string, kCount> names_;
};

}  // namespace eng
