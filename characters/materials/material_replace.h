#pragma once
// MaterialReplace: switches the materials of a set of renderers between their own and
// replacement materials, one renderer or all at once; each switch swaps the two arrays entry
// by entry, so that the next switch puts back what this one took off.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "framework/data/record_field.h"
#include "framework/data/reorderable_list.h"

class MaterialReplace : public eng::Component {
  ENG_COMPONENT(MaterialReplace, eng::Component)
 public:
  struct Replacement {
    eng::Ref<eng::Renderer> render;
    std::vector<eng::Ref<eng::Material>> replaceMaterial;
    std::vector<eng::Ref<eng::Material>> originMaterial;

    static auto RecordMembers() {
      return std::make_tuple(RecordMember("render", &Replacement::render),
                             RecordMember("replaceMaterial", &Replacement::replaceMaterial));
    }
  };
  class RReplacementList : public ReorderableList<Replacement> {};

  static void Describe(eng::TypeBuilder<MaterialReplace>& b);

  RReplacementList replacementList;

  // "Out of list" (error) and nothing switched unless 0 <= i < the number of entries.
  void ReplaceMaterial(int i);
  void ReplaceAllMaterial();

 protected:
  // Records every renderer's current materials ("Render null" for an entry without one).
  virtual void Start();
  void OnStart() override { Start(); }

 private:
  static void Switch(Replacement& entry);
};
