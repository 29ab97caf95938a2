/*
 * Cutting runs in two stages over shared member state. CutMesh stores the plane and has PreVertex
 * sort the source vertices into two side lists, with a mapping from source index to side and place
 * in that list. CalcMesh then runs once per side: it walks the source triangles, keeps or splits
 * each, and lets CutPoint append the new vertices and collect the outline. SortEdge and
 * CalcUvsFromSideVertex turn that outline into the cap. PreVertex must come first, since both
 * sides read its distances and mappings.
 */
#include "toolkit/cutting/vn_mesh_cutter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/math/vector.h"
#include "engine/render/mesh.h"

namespace {

// Packs an undirected edge into one key: the larger index goes in the upper 32 bits, so (3, 7) and
// (7, 3) give the same value. Two triangles that run along an edge in opposite directions thus
// find the same cut vertex.
std::uint64_t EdgeKey(int a, int b) {
  const auto lo = static_cast<std::uint32_t>(std::min(a, b));
  const auto hi = static_cast<std::uint32_t>(std::max(a, b));
  return (static_cast<std::uint64_t>(hi) << 32) | lo;
}

void Warn(const std::string& text) { eng::Log::Current().Write(eng::LogLevel::Warning, text); }

}  // namespace

VnMeshCutter::Result VnMeshCutter::CutMesh(eng::Runtime& rt, const eng::Plane& localPlane, eng::Vec2 uvOffset,
                                           eng::Vec2 uvSize, const eng::Mesh* mesh, bool isQuad, bool isCenter) {
  // The early returns come before any member is touched, so after a failed call the accessors
  // still describe the previous cut.
  if (mesh == nullptr) {
    eng::Log::Current().Write(eng::LogLevel::Error, "VnMeshCutter: no mesh to cut");
    return {};
  }
  if (!mesh->IsReadable()) {
    eng::Log::Current().Write(eng::LogLevel::Error, "VnMeshCutter: mesh \"" + mesh->GetName() + "\" is not readable");
    return {};
  }
  mLocalPlane = localPlane;
  PreVertex(*mesh);
  if (mTriangles.empty()) Warn("VnMeshCutter: mesh \"" + mesh->GetName() + "\" has no triangles to cut");
  // The emptiness test is needed because all_of is true for an empty range. When the warning
  // applies the cut still goes on: distance 0 counts as side 0, so no edge is split and side 1
  // gets no triangles.
  if (!mVerties.empty() && std::all_of(mDistances.begin(), mDistances.end(), [](float d) { return d == 0.0f; }))
    Warn("VnMeshCutter: every vertex of mesh \"" + mesh->GetName() + "\" lies on the cutting plane");
  Result result;
  result.side0 = CalcMesh(rt, 0, isQuad, isCenter, uvOffset, uvSize);
  result.side1 = CalcMesh(rt, 1, isQuad, isCenter, uvOffset, uvSize);
  return result;
}

// Resets the per-cut state and classifies each vertex. mLocalPlane must already be set, because
// the distances stored here decide both the side and, later, where each edge is cut.
void VnMeshCutter::PreVertex(const eng::Mesh& mesh) {
  mVerties = mesh.Vertices();
  mUvs = mesh.Uv();
  // A mesh with fewer texture coordinates than vertices is padded with zeros, so mUvs can be
  // indexed by any vertex index.
  mUvs.resize(mVerties.size(), eng::Vec2(0.0f));
  mTriangles = mesh.Triangles();
  for (auto& list : mSideVertexInfo) list.clear();
  mVertiesMappings.clear();
  mVertiesMappings.reserve(mVerties.size());
  mDistances.resize(mVerties.size());
  for (std::size_t i = 0; i < mVerties.size(); ++i) {
    mDistances[i] = mLocalPlane.SignedDistance(mVerties[i]);
    // The comparison has no tolerance: a distance of exactly 0 goes to side 0, the smallest
    // positive one to side 1.
    const int side = mDistances[i] > 0.0f ? 1 : 0;
    auto& list = mSideVertexInfo[side];
    list.push_back({mVerties[i], mUvs[i]});
    mVertiesMappings.push_back({side, static_cast<int>(list.size()) - 1});
  }
}

// Expects `in` to belong to `side` and `out` to the other one. A new cut vertex is also entered in
// mOutline, so the cap gets one point per distinct cut, however many triangles share the edge.
int VnMeshCutter::CutPoint(int side, int in, int out) {
  // A cut that falls on a vertex lying on the plane is that vertex: side 0 holds it already,
  // side 1 makes one copy of it for every edge through it.
  int on_plane = -1;
  if (side == 0 && mDistances[in] == 0.0f) on_plane = in;
  if (side == 1 && mDistances[out] == 0.0f) on_plane = out;
  const std::uint64_t key = on_plane >= 0 ? EdgeKey(on_plane, on_plane) : EdgeKey(in, out);
  if (auto found = mCutEdgeLookup.find(key); found != mCutEdgeLookup.end()) return mCutEdges[found->second].CutPointSideIndex;

  auto& list = mSideVertexInfo[side];
  int index;
  // Reached only on side 0. The vertex is already in this side's list, so its index is reused, but
  // it still has to join the outline below.
  if (on_plane == in) {
    index = mVertiesMappings[in].Index;
  } else if (on_plane == out) {
    list.push_back({mVerties[out], mUvs[out]});
    index = static_cast<int>(list.size()) - 1;
  } else {
    // The signs of the two distances differ, so the denominator is never 0.
    const float t = mDistances[in] / (mDistances[in] - mDistances[out]);
    // Position and texture coordinate use the same t. With distances -1 at `in` and 3 at `out`, t
    // = -1 / (-1 - 3) = 0.25, a quarter of the way from `in`.
    list.push_back({eng::LerpUnclamped(mVerties[in], mVerties[out], t), eng::LerpUnclamped(mUvs[in], mUvs[out], t)});
    index = static_cast<int>(list.size()) - 1;
  }
  const int a = on_plane >= 0 ? on_plane : in;
  const int b = on_plane >= 0 ? on_plane : out;
  mCutEdgeLookup.emplace(key, static_cast<int>(mCutEdges.size()));
  mCutEdges.push_back({a, b, index});
  mOutline.push_back({eng::Vec2(0.0f), index, 0.0f});
  return index;
}

// Builds one side's mesh. The side's list grows in a fixed order, own vertices, then cut vertices,
// then cap copies, and only at its end, so indices handed out earlier stay valid.
eng::Mesh* VnMeshCutter::CalcMesh(eng::Runtime& rt, int side, bool isQuad, bool isCenter, eng::Vec2 uvOffset,
                                  eng::Vec2 uvSize) {
  // The cut edges hold indices into one side's list, so they must not carry over to the other
  // side.
  mCutEdges.clear();
  mCutEdgeLookup.clear();
  mOutline.clear();
  std::vector<int> indices;
  indices.reserve(mTriangles.size() + mTriangles.size() / 2);
  const auto mapped = [&](int v) { return mVertiesMappings[v].Index; };

  for (std::size_t k = 0; k + 2 < mTriangles.size(); k += 3) {
    const int tri[3] = {mTriangles[k], mTriangles[k + 1], mTriangles[k + 2]};
    int in[3], out[3], in_pos[3], out_pos[3];
    int n_in = 0, n_out = 0;
    for (int p = 0; p < 3; ++p) {
      if (mVertiesMappings[tri[p]].Side == side) {
        in_pos[n_in] = p;
        in[n_in++] = tri[p];
      } else {
        out_pos[n_out] = p;
        out[n_out++] = tri[p];
      }
    }
    // A triangle with no vertex on this side matches none of the branches and adds nothing.
    if (n_in == 3) {
      indices.insert(indices.end(), {mapped(tri[0]), mapped(tri[1]), mapped(tri[2])});
    } else if (n_in == 1) {
      const int t0 = mapped(in[0]);
      const int t1 = CutPoint(side, in[0], out[0]);
      const int t2 = CutPoint(side, in[0], out[1]);
      // The order depends on where the kept corner stood in the source triangle. If it was corner
      // 1, t1 lies towards corner 0 and t2 towards corner 2, so t1, t0, t2 follows the source
      // winding.
      switch (in_pos[0]) {
        case 0: indices.insert(indices.end(), {t0, t1, t2}); break;
        case 1: indices.insert(indices.end(), {t1, t0, t2}); break;
        default: indices.insert(indices.end(), {t2, t0, t1}); break;
      }
    } else if (n_in == 2) {
      const int t0 = mapped(in[0]);
      const int t1 = mapped(in[1]);
      const int t2 = CutPoint(side, in[0], out[0]);
      const int t3 = CutPoint(side, in[1], out[0]);
      // Two kept corners and two cut points form a quad, split into two triangles. With corner 2
      // cut away the quad runs t0, t1, t3, t2, which gives (t0, t1, t3) and (t0, t3, t2).
      switch (out_pos[0]) {
        case 0: indices.insert(indices.end(), {t2, t0, t1, t2, t1, t3}); break;
        case 1: indices.insert(indices.end(), {t0, t2, t1, t1, t2, t3}); break;
        default: indices.insert(indices.end(), {t0, t1, t3, t0, t3, t2}); break;
      }
    }
  }

  auto& list = mSideVertexInfo[side];
  mOutlineCount[side] = static_cast<int>(mOutline.size());
  // Fewer than three cut points enclose no area, so no cap is made, though the count above is
  // still recorded.
  if (mOutline.size() > 2) {
    const eng::Vec3 n = mLocalPlane.normal;
    eng::Vec3 u = eng::Cross(eng::Vec3(0, 1, 0), n);
    // u and v span the cutting plane. If the normal is parallel to the y axis the first cross
    // product is zero, and the z axis takes its place: a normal of (0, 1, 0) gives u = (1, 0, 0).
    u = eng::SqrMagnitude(u) > 0.0f ? eng::Normalize(u) : eng::Normalize(eng::Cross(n, eng::Vec3(0, 0, 1)));
    const eng::Vec3 v = eng::Normalize(eng::Cross(n, u));
    SortEdge(side, mOutline, u, v);

    // The cap gets copies of the cut vertices because it needs texture coordinates of its own;
    // writing them to the originals would change the split triangles that share them.
    const int s = static_cast<int>(list.size());
    list.reserve(list.size() + mOutline.size());
    for (const ConvexHullPoint& point : mOutline) {
      const VertexInfo copy = list[point.SideVertexIndex];
      list.push_back(copy);
    }
    const int count = static_cast<int>(mOutline.size());
    CalcUvsFromSideVertex(side, s, count, u, v, isQuad, isCenter, uvOffset, uvSize);
    // A fan from the first point: 5 outline points give 3 triangles.
    for (int a = s + 1; a <= s + count - 2; ++a) {
      // The sign of w tells whether the triangle turns about the plane normal. Side 0 lies behind
      // the plane, so its cap must face along the normal; side 1 needs the reverse, and triangles
      // turning the wrong way have their last two indices swapped.
      const float w = eng::Dot(eng::Cross(list[a].Pos - list[s].Pos, list[a + 1].Pos - list[a].Pos), n);
      const bool keep = side == 0 ? w > 0.0f : w <= 0.0f;
      if (keep) indices.insert(indices.end(), {s, a, a + 1});
      else indices.insert(indices.end(), {s, a + 1, a});
    }
  }

  std::vector<eng::Vec3> positions;
  std::vector<eng::Vec2> uvs;
  positions.reserve(list.size());
  uvs.reserve(list.size());
  for (const VertexInfo& vertex : list) {
    positions.push_back(vertex.Pos);
    uvs.push_back(vertex.Uv);
  }
  eng::Mesh* result = eng::Mesh::Create(rt, "VnMeshCutter side " + std::to_string(side));
  result->SetVertices(std::move(positions));
  result->SetUv(std::move(uvs));
  result->SetTriangles(std::move(indices));
  return result;
}

void VnMeshCutter::SortEdge(int side, std::vector<ConvexHullPoint>& outline, eng::Vec3 u, eng::Vec3 v) const {
  const auto& list = mSideVertexInfo[side];
  eng::Vec2 centre(0.0f);
  for (ConvexHullPoint& point : outline) {
    const eng::Vec3 p = list[point.SideVertexIndex].Pos;
    point.SectionPos = eng::Vec2(eng::Dot(u, p), eng::Dot(v, p));
    centre += point.SectionPos;
  }
  centre /= static_cast<float>(outline.size());
  for (ConvexHullPoint& point : outline) {
    const eng::Vec2 d = eng::Normalize(point.SectionPos - centre);
    // A sort key that follows the angle without computing it. The lower half maps to -3 .. -1 and
    // the upper half to -1 .. 1: directions (1, 0), (0, -1), (-1, 0) and (0, 1) give -3, -2, -1
    // and 0, one continuous turn.
    point.Dot = d.y > 0.0f ? d.x : -2.0f - d.x;
  }
  std::stable_sort(outline.begin(), outline.end(),
                   [](const ConvexHullPoint& a, const ConvexHullPoint& b) { return a.Dot < b.Dot; });
}

// Works in two passes: the first stores raw plane coordinates in Uv and gathers their bounds, the
// second rescales them, since the bounds are known only after all points are seen.
void VnMeshCutter::CalcUvsFromSideVertex(int side, int start, int count, eng::Vec3 u, eng::Vec3 v, bool isQuad,
                                         bool isCenter, eng::Vec2 uvOffset, eng::Vec2 uvSize) {
  auto& list = mSideVertexInfo[side];
  eng::Vec2 lo(FLT_MAX), hi(-FLT_MAX);
  for (int i = start; i < start + count; ++i) {
    const eng::Vec2 uv(eng::Dot(u, list[i].Pos), eng::Dot(v, list[i].Pos));
    list[i].Uv = uv;
    lo = eng::Min(lo, uv);
    hi = eng::Max(hi, uv);
  }
  // Widens the shorter axis evenly so that the picture is not stretched: an extent of 4 x 2 gains
  // 1 at each end of the second axis.
  if (isQuad) {
    const eng::Vec2 extent = hi - lo;
    const float m = std::max(extent.x, extent.y);
    const eng::Vec2 widen = (eng::Vec2(m) - extent) * 0.5f;
    lo -= widen;
    hi += widen;
  }
  // Makes the range symmetric about 0, so the mesh origin's projection lands in the middle of the
  // rectangle: -1 .. 3 becomes -3 .. 3.
  if (isCenter) {
    const eng::Vec2 e(std::max(std::abs(hi.x), std::abs(lo.x)), std::max(std::abs(hi.y), std::abs(lo.y)));
    hi = e;
    lo = -e;
  }
  // A cap with no extent along an axis (all its points on one line) maps to the rectangle's
  // edge there rather than dividing by zero.
  const eng::Vec2 range = hi - lo;
  for (int i = start; i < start + count; ++i) {
    const eng::Vec2 rel = list[i].Uv - lo;
    const eng::Vec2 unit(range.x > 0.0f ? rel.x / range.x : 0.0f, range.y > 0.0f ? rel.y / range.y : 0.0f);
    list[i].Uv = unit * uvSize + uvOffset;
  }
}
