#pragma once
// The geometry the renderers draw: the arrays of a mesh, and the seam through which a mesh
// renderer finds the mesh of its object. The fields are those of the mesh asset's own arrays,
// so a mesh filter can hand its mesh's arrays over as they are.
//
// Winding: a triangle (a, b, c) faces where (b - a) x (c - a) points, i.e. it is clockwise
// seen from its front. Texture coordinates have v = 0 at the bottom.

#include <vector>

#include "engine/math/color.h"
#include "engine/math/types.h"

namespace eng {

// uv, normals and colours are empty or hold one entry per vertex.
struct MeshGeometry {
  std::vector<Vec3> vertices;
  std::vector<Vec2> uv;
  std::vector<Vec3> normals;
  std::vector<Color> colors;
  std::vector<int> triangles;  // three vertex indices per triangle
};

// Implemented by the component that holds an object's mesh (the mesh filter); a mesh
// renderer draws the geometry of the first such component on its object.
class MeshSource {
 public:
  virtual ~MeshSource() = default;
  // None when there is no mesh to draw.
  virtual const MeshGeometry* RenderGeometry() const = 0;
};

}  // namespace eng
