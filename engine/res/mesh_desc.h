#pragma once
// The mesh file ("<path>.mesh.json") as data; the render module makes its meshes from it.
//   {"primitive": "quad" | "box" | "sphere" | "cylinder"}
// or explicit geometry, with uv and normals optional (one per vertex when given):
//   {"vertices": [[x, y, z], ...], "uv": [[u, v], ...], "normals": [[x, y, z], ...],
//    "triangles": [a, b, c, ...]}   (clockwise seen from the front)

#include <optional>
#include <vector>

#include "engine/math/types.h"
#include "engine/res/asset_kinds.h"

namespace eng {

enum class MeshPrimitive { None, Quad, Box, Sphere, Cylinder };

struct MeshDesc {
  MeshPrimitive primitive = MeshPrimitive::None;  // None: the explicit geometry below
  std::vector<Vec3> vertices;
  std::vector<Vec2> uv;
  std::vector<Vec3> normals;
  std::vector<int> triangles;
};

// Reads and checks the file (counts, index ranges); nullopt after faults.
std::optional<MeshDesc> ReadMeshDesc(const LoadSource& source);

}  // namespace eng
