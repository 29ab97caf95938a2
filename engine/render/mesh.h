#pragma once
// Meshes: run-time assets in the runtime's store (reached through Ref<Mesh>), shared by
// mesh filters, renderers and mesh colliders.
//
// Winding: a triangle (a, b, c) faces where (b - a) x (c - a) points, i.e. it is clockwise
// seen from its front in our left-handed frame. Texture coordinates have v = 0 at the
// bottom.
//
// A mesh that is not readable keeps its data for the engine (renderer, colliders) but
// refuses game-side reads and writes of its arrays with an error naming the mesh.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/render/mesh_geometry.h"
#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/types.h"
#include "engine/res/asset.h"

namespace eng {

class Runtime;

enum class PrimitiveType { Quad, Box, Sphere, Cylinder };

// The arrays of a mesh. uv, normals and colours are empty or hold one entry per vertex.
// The arrays of a mesh are the geometry the renderers draw.
using MeshData = MeshGeometry;

class Mesh;

// One part of Mesh::Combine: a mesh placed by a matrix.
struct CombineInstance {
  const Mesh* mesh = nullptr;
  Mat4 transform{1.0f};
};

class Mesh final : public Asset {
 public:
  // An empty, readable mesh owned by the runtime's store.
  static Mesh* Create(Runtime& rt, std::string name = "");
  // The same, and a primitive (below), not yet in the store (for the resources' mesh kind).
  static std::unique_ptr<Mesh> Make(std::string name = "");
  static std::unique_ptr<Mesh> MakePrimitive(PrimitiveType type);
  // Quad: 1 x 1 in the x-y plane facing -z. Box: the unit cube. Sphere: diameter 1.
  // Cylinder: diameter 1, height 2 along y. All centred on the origin, faces outwards.
  static Mesh* CreatePrimitive(Runtime& rt, PrimitiveType type);
  // A new mesh holding every part transformed by its matrix (normals by its inverse
  // transpose; a mirroring matrix has its triangles turned so they still face out).
  // Colours are kept when any part has them (white for the parts that have none); uv
  // likewise (zero where missing). The new mesh has one submesh.
  static Mesh* Combine(Runtime& rt, const std::vector<CombineInstance>& parts, std::string name = "");

  // A readable copy of this mesh with every array and flag.
  Mesh* Copy(Runtime& rt, std::string name) const;

  static const char* AssetKind() { return "mesh"; }
  const char* KindName() const override { return "Mesh"; }

  // Empties every array and the bounds.
  void Clear();

  // Game-side access; refused with an error when the mesh is not readable.
  const std::vector<Vec3>& Vertices() const;
  const std::vector<Vec2>& Uv() const;
  const std::vector<Vec3>& Normals() const;
  const std::vector<Color>& Colors() const;
  const std::vector<int>& Triangles() const;
  // Each setter checks its array and logs an error (leaving the mesh as it was) when it
  // does not fit: fewer vertices than the triangles use, a per-vertex array of the wrong
  // length, a triangle list not a multiple of 3 or with an index out of range.
  bool SetVertices(std::vector<Vec3> vertices);
  bool SetUv(std::vector<Vec2> uv);
  bool SetNormals(std::vector<Vec3> normals);
  bool SetColors(std::vector<Color> colors);
  // Also recalculates the bounds; the mesh then has one submesh.
  bool SetTriangles(std::vector<int> triangles);
  // The triangles as submeshes, each a list as SetTriangles takes (checked the same way).
  bool SetSubmeshes(const std::vector<std::vector<int>>& submeshes);
  int SubmeshCount() const { return data_.submesh_ends.empty() ? 1 : static_cast<int>(data_.submesh_ends.size()); }

  int VertexCount() const { return static_cast<int>(data_.vertices.size()); }
  int TriangleCount() const { return static_cast<int>(data_.triangles.size() / 3); }

  const Bounds& GetBounds() const { return bounds_; }
  void SetBounds(const Bounds& bounds) { bounds_ = bounds; }
  // Each vertex gets the normalised sum of the area-weighted normals of its triangles.
  void RecalculateNormals();
  void RecalculateBounds();

  // A hint that the mesh changes often (kept for the renderer).
  void MarkDynamic() { dynamic_ = true; }
  bool IsDynamic() const { return dynamic_; }
  bool IsReadable() const { return readable_; }
  void SetReadable(bool readable) { readable_ = readable; }

  // Changes whenever the geometry changes; users that derive data from it compare it.
  std::uint64_t Version() const { return version_; }
  // Counts every geometry change and every destruction of any mesh, in any runtime: a user
  // that saw the same count before has no mesh's version or handle to look at again.
  static std::uint64_t Changes();
  // Engine-side access to the arrays, readable or not.
  const MeshData& Data() const { return data_; }

  ~Mesh() override;

 private:
  Mesh() = default;
  bool Readable(const char* what) const;
  void Touch();

  MeshData data_;
  Bounds bounds_;
  bool dynamic_ = false;
  bool readable_ = true;
  std::uint64_t version_ = 1;
};

}  // namespace eng
