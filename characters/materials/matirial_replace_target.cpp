/*
 * Fills the inherited replacement list from the renderers found under its object, then lets the
 * base class record their present materials. Switching itself is left to MaterialReplace.
 */
#include "characters/materials/matirial_replace_target.h"

#include <algorithm>

#include "framework/utils/game_utils_checks.h"

void MatirialReplaceTarget::Describe(eng::TypeBuilder<MatirialReplaceTarget>& b) {
  b.Field("notReplaceList", &MatirialReplaceTarget::notReplaceList)
      .Field("targetMaterial", &MatirialReplaceTarget::targetMaterial);
}

void MatirialReplaceTarget::Start() {
  GameUtilsChecks::ASSERT(targetMaterial.Get() != nullptr, "TargetMaterial null");
  std::vector<eng::Renderer*> kept;
  for (eng::Renderer* renderer : GetObject().GetComponentsInChildren<eng::Renderer>(false)) {
    // Compares the renderer's own object only, so children of a listed object still take part.
    const eng::Object* owner = &renderer->GetObject();
    const bool excluded = std::ranges::any_of(notReplaceList.List, [owner](const eng::Ref<eng::Object>& o) {
      return o.Get() == owner;
    });
    // Keeps one list entry per renderer.
    if (excluded || std::ranges::find(kept, renderer) != kept.end()) continue;
    kept.push_back(renderer);
  }
  for (eng::Renderer* renderer : kept) {
    Replacement entry;
    entry.render = renderer;
    // A renderer with 3 materials gets 3 references to the target material.
    entry.replaceMaterial.assign(static_cast<std::size_t>(renderer->MaterialCount()), targetMaterial);
    replacementList.List.push_back(std::move(entry));
  }
  // Must come last, since the base walks the finished list to record the originals.
  MaterialReplace::Start();
}
