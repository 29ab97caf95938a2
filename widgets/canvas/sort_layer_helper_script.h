#pragma once
// SortLayerHelperScript: gives every renderer below an object (inactive ones included) one
// sorting layer and order, so 3D and particle renderers can be placed among canvas layers.

#include <string>
#include <vector>

#include "engine/render/renderer.h"

namespace VENKO::MODULE {

class SortLayerHelperScript : public eng::Component {
  ENG_COMPONENT(SortLayerHelperScript, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<SortLayerHelperScript>& b);

  std::vector<eng::Ref<eng::Renderer>> renderers;  // collected last
  bool autoSet = false;                            // collect and apply at creation and at start
  std::string layerName;
  int layerValue = 0;

  const std::string& LayerName() const { return layerName; }
  // Stores the name, collects the renderers again and applies.
  void SetLayerName(const std::string& name);
  int LayerValue() const { return layerValue; }
  // Stores the order and applies it to the renderers collected last.
  void SetLayerValue(int value);

  void AutoGetContent();
  void ResetValue();

 protected:
  void OnCreate() override;
  void OnStart() override;
};

}  // namespace VENKO::MODULE
