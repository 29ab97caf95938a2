#pragma once
// MatirialReplaceTarget: a MaterialReplace that builds its own list at start: every renderer
// of its object and its active descendants, except those of the listed objects, gets the
// target material on every material slot.

#include "characters/materials/material_replace.h"
#include "engine/res/asset.h"

class MatirialReplaceTarget : public MaterialReplace {
  ENG_COMPONENT(MatirialReplaceTarget, MaterialReplace)
 public:
  static void Describe(eng::TypeBuilder<MatirialReplaceTarget>& b);

  RGameObjectList notReplaceList;
  eng::Ref<eng::Material> targetMaterial;

 protected:
  void Start() override;
};
