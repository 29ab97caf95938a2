/*
 * Collects the renderers under the object and writes one sorting layer and order to them.
 * AutoGetContent fills the list and ResetValue writes to it, so renderers added later are reached
 * after another collection.
 */
#include "widgets/canvas/sort_layer_helper_script.h"

namespace VENKO::MODULE {

void SortLayerHelperScript::Describe(eng::TypeBuilder<SortLayerHelperScript>& b) {
  b.Field("autoSet", &SortLayerHelperScript::autoSet)
      .Field("layerName", &SortLayerHelperScript::layerName)
      .Field("layerValue", &SortLayerHelperScript::layerValue);
}

void SortLayerHelperScript::OnCreate() {
  if (!autoSet) return;
  AutoGetContent();
  ResetValue();
}

// Repeats the collection, which picks up renderers added between creation and start.
void SortLayerHelperScript::OnStart() { OnCreate(); }

void SortLayerHelperScript::SetLayerName(const std::string& name) {
  layerName = name;
  AutoGetContent();
  ResetValue();
}

void SortLayerHelperScript::SetLayerValue(int value) {
  layerValue = value;
  ResetValue();
}

void SortLayerHelperScript::AutoGetContent() {
  renderers.clear();
  for (eng::Renderer* r : GetObject().GetComponentsInChildren<eng::Renderer>(true)) renderers.emplace_back(r);
}

void SortLayerHelperScript::ResetValue() {
  for (const eng::Ref<eng::Renderer>& ref : renderers)
    if (eng::Renderer* r = ref.Get()) {
      r->sorting_layer_name = layerName;
      r->sorting_order = layerValue;
    }
}

}  // namespace VENKO::MODULE
