/*
 * Swaps renderer materials from a list of entries. Start records what each renderer wears, and
 * Switch, shared by the single and the all-at-once call, applies an entry's replacement array and
 * then trades it with the recorded one. Start has to run first: with nothing recorded the trade
 * moves nothing, and a second switch would apply the same materials again.
 */
#include "characters/materials/material_replace.h"

#include <algorithm>

#include "engine/core/log.h"
#include "framework/utils/game_utils_checks.h"

void MaterialReplace::Describe(eng::TypeBuilder<MaterialReplace>& b) {
  b.Field("replacementList", &MaterialReplace::replacementList)
      .Method("ReplaceAllMaterial", &MaterialReplace::ReplaceAllMaterial);
}

void MaterialReplace::Start() {
  for (Replacement& entry : replacementList.List) {
    // An entry without a renderer is skipped and the rest are still recorded.
    if (!GameUtilsChecks::ASSERT(entry.render.Get() != nullptr, "Render null")) continue;
    entry.originMaterial = entry.render->Materials();
  }
}

void MaterialReplace::ReplaceMaterial(int i) {
  const bool inside = i >= 0 && i < static_cast<int>(replacementList.List.size());
  if (!GameUtilsChecks::ASSERT(inside, "Out of list")) return;
  Switch(replacementList.List[static_cast<std::size_t>(i)]);
}

void MaterialReplace::ReplaceAllMaterial() {
  for (Replacement& entry : replacementList.List) Switch(entry);
}

void MaterialReplace::Switch(Replacement& entry) {
  eng::Renderer* renderer = entry.render.Get();
  if (!renderer) return;
  renderer->SetMaterials(entry.replaceMaterial);
  eng::LogInfo(renderer->GetObject().GetName() + "changed");
  // Only the shared length is traded: with 3 recorded and 2 replacement materials, the first 2
  // change places and the third stays in originMaterial.
  const std::size_t n = std::min(entry.replaceMaterial.size(), entry.originMaterial.size());
  for (std::size_t j = 0; j < n; ++j) std::swap(entry.originMaterial[j], entry.replaceMaterial[j]);
}
