#pragma once
// IndependentRoundedCorners: rounds each corner of its graphic's rectangle by its own radius
// (top left, top right, bottom right, bottom left; pixels, each limited to half the smaller
// side). It replaces the graphic's mesh after every rebuild with a fan over the rounded
// outline, keeping the mesh's colour and mapping its texture rectangle across.

#include "engine/canvas/graphic.h"
#include "engine/math/types.h"

class IndependentRoundedCorners : public eng::Component, public eng::MeshModifier {
  ENG_COMPONENT(IndependentRoundedCorners, eng::Component)
 public:
  static constexpr int kTrianglesPerCorner = 10;

  static void Describe(eng::TypeBuilder<IndependentRoundedCorners>& b);

  eng::Vec4 r{0.0f};

  // Redraws the graphic with the current radii.
  void Refresh();
  void ModifyMesh(eng::UiMesh& mesh) override;
};
