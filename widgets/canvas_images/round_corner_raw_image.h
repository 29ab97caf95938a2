#pragma once
// RoundCornerRawImage: a raw image whose corners are cut to quarter circles, each a fan of
// `TriangleNum` triangles. The mesh is 12 vertices (the three bands of a cross) and
// TriangleNum + 1 rim vertices per corner. Subclasses may post-process the mesh.

#include "engine/canvas/canvas_image.h"

class RoundCornerRawImage : public eng::CanvasRawImage {
  ENG_COMPONENT(RoundCornerRawImage, eng::CanvasRawImage)
 public:
  static constexpr int MaxTriangleNum = 20;
  static constexpr int MinTriangleNum = 1;

  static void Describe(eng::TypeBuilder<RoundCornerRawImage>& b);

  // Pixels; limited to half the rectangle's smaller side and to at least 0.
  float Radius = 10.0f;
  // Triangles per corner; used within MinTriangleNum .. MaxTriangleNum.
  int TriangleNum = 10;

 protected:
  // An empty mesh for an empty rectangle.
  void OnPopulateMesh(eng::UiMesh& mesh) override;
};
