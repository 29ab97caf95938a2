#pragma once
// The mesh file ("<path>.mesh.json") as data; the render module makes its meshes from it.
//   {"primitive": "quad" | "box" | "sphere" | "cylinder"}
// or explicit geometry, with uv, normals and colours optional (one per vertex when given):
//   {"vertices": [[x, y, z], ...], "uv": [[u, v], ...], "normals": [[x, y, z], ...],
//    "colors": [[r, g, b(, a)], ...], "triangles": [a, b, c, ...]}   (clockwise seen from the front)
// where "submeshes": [[a, b, c, ...], ...] may stand for "triangles": the triangles in parts, which
// a renderer's materials draw one each (material i the part i, the materials beyond the last part
// that one again), so a material that shows a small piece draws no more than that piece;
// and either form may say "readable": false (the CPU copy may go once uploaded) and
// "dynamic": true (rewritten often).

#include <optional>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/types.h"
#include "engine/res/asset_kinds.h"

namespace eng {

enum class MeshPrimitive { None, Quad, Box, Sphere, Cylinder };

struct MeshDesc {
  MeshPrimitive primitive = MeshPrimitive::None;  // None: the explicit geometry below
  std::vector<Vec3> vertices;
  std::vector<Vec2> uv;
  std::vector<Vec3> normals;
  std::vector<Color> colors;
  std::vector<int> triangles;
  std::vector<std::vector<int>> submeshes;  // when given instead of the triangles
  bool readable = true;
  bool dynamic = false;
};

// Reads and checks the file (counts, index ranges); nullopt after faults.
std::optional<MeshDesc> ReadMeshDesc(const LoadSource& source);

}  // namespace eng
