#pragma once
// The geometry the renderers draw: the arrays of a mesh, and the seam through which a mesh
// renderer finds the mesh of its object. The fields are those of the mesh asset's own arrays,
// so a mesh filter can hand its mesh's arrays over as they are.
//
// Winding: a triangle (a, b, c) faces where (b - a) x (c - a) points, i.e. it is clockwise
// seen from its front. Texture coordinates have v = 0 at the bottom.

#include <algorithm>
#include <cstddef>
#include <span>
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
  // Where each submesh ends in `triangles` (index counts, ascending, the last its size); empty:
  // one submesh of every triangle. A renderer's material slot i draws submesh i; the slots
  // beyond the last submesh draw the last one again.
  std::vector<int> submesh_ends;
};

// The triangles that material slot `slot` draws.
inline std::span<const int> SubmeshTriangles(const MeshGeometry& g, std::size_t slot) {
  if (g.submesh_ends.empty()) return g.triangles;
  const std::size_t part = std::min(slot, g.submesh_ends.size() - 1);
  const auto begin = static_cast<std::size_t>(part == 0 ? 0 : g.submesh_ends[part - 1]);
  const auto end = static_cast<std::size_t>(g.submesh_ends[part]);
  return std::span<const int>(g.triangles).subspan(begin, end - begin);
}

// Implemented by the component that holds an object's mesh (the mesh filter); a mesh
// renderer draws the geometry of the first such component on its object.
class MeshSource {
 public:
  virtual ~MeshSource() = default;
  // None when there is no mesh to draw.
  virtual const MeshGeometry* RenderGeometry() const = 0;
};

}  // namespace eng
