#pragma once
// Splits a triangle mesh by a plane into two new meshes, one per side, and closes each cut
// face with a cap: a fan over the cut points sorted around their centre, with texture
// coordinates of its own. Side 0 holds what lies behind the plane or on it, side 1 what lies
// strictly in front. Every piece of a split triangle keeps its source's winding; caps face
// away from their piece.

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math/plane.h"
#include "engine/math/types.h"

namespace eng {
class Mesh;
class Runtime;
}  // namespace eng

class VnMeshCutter {
 public:
  struct VertexInfo {
    eng::Vec3 Pos{0.0f};
    eng::Vec2 Uv{0.0f};
  };
  struct VertexMapping {
    int Side = 0;
    int Index = 0;
  };
  // A source edge the plane crosses and where its cut vertex sits in the side's list. An edge
  // whose cut falls on a vertex lying on the plane is keyed by that vertex alone
  // (VertexIndex1 == VertexIndex2), so every edge through it shares one cut vertex.
  struct CutEdge {
    int VertexIndex1 = 0;
    int VertexIndex2 = 0;
    int CutPointSideIndex = 0;
    bool IsEqual(int a, int b) const {
      return (VertexIndex1 == a && VertexIndex2 == b) || (VertexIndex1 == b && VertexIndex2 == a);
    }
  };
  struct ConvexHullPoint {
    eng::Vec2 SectionPos{0.0f};
    int SideVertexIndex = 0;
    float Dot = 0;
  };
  struct Result {
    eng::Mesh* side0 = nullptr;
    eng::Mesh* side1 = nullptr;
  };

  // Cuts `mesh` by `localPlane` (in the mesh's space). The caps' texture coordinates fill the
  // rectangle uvOffset .. uvOffset + uvSize. Both results are new meshes (a side with nothing
  // has none of its own triangles); none for a missing or unreadable mesh.
  Result CutMesh(eng::Runtime& rt, const eng::Plane& localPlane, eng::Vec2 uvOffset, eng::Vec2 uvSize,
                 const eng::Mesh* mesh, bool isQuad, bool isCenter);

  // The last cut's working state.
  const std::vector<VertexInfo>& SideVertices(int side) const { return mSideVertexInfo[side]; }
  const std::vector<VertexMapping>& Mappings() const { return mVertiesMappings; }
  // The number of cap outline points side `side` received in the last cut.
  int OutlinePointCount(int side) const { return mOutlineCount[side]; }

 private:
  void PreVertex(const eng::Mesh& mesh);
  eng::Mesh* CalcMesh(eng::Runtime& rt, int side, bool isQuad, bool isCenter, eng::Vec2 uvOffset,
                      eng::Vec2 uvSize);
  // The index in `side`'s list of the cut vertex on edge (in, out), made once per side.
  int CutPoint(int side, int in, int out);
  void SortEdge(int side, std::vector<ConvexHullPoint>& outline, eng::Vec3 u, eng::Vec3 v) const;
  void CalcUvsFromSideVertex(int side, int start, int count, eng::Vec3 u, eng::Vec3 v, bool isQuad,
                             bool isCenter, eng::Vec2 uvOffset, eng::Vec2 uvSize);

  std::array<std::vector<VertexInfo>, 2> mSideVertexInfo;
  std::vector<VertexMapping> mVertiesMappings;
  std::vector<eng::Vec3> mVerties;
  std::vector<eng::Vec2> mUvs;
  std::vector<int> mTriangles;
  std::vector<float> mDistances;  // signed distance of each source vertex to the plane
  eng::Plane mLocalPlane;

  // Per side while it is built: the cut edges, a lookup of them, and the outline.
  std::vector<CutEdge> mCutEdges;
  std::unordered_map<std::uint64_t, int> mCutEdgeLookup;
  std::vector<ConvexHullPoint> mOutline;
  std::array<int, 2> mOutlineCount{0, 0};
};
