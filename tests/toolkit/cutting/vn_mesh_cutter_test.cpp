// Mesh cutting as geometry: the halves of a box, caps and their texture rectangle, planes
// that miss or run through vertices, and degenerate meshes.

#include "toolkit/cutting/vn_mesh_cutter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>

#include "engine/testing/engine_test.h"
#include "tests/toolkit/cutting/cut_meshes.h"

namespace {

using cut_test::Area;
using cut_test::FaceNormal;
using cut_test::MakeBox;

struct CapStats {
  float area = 0;
  eng::Vec2 uv_lo{FLT_MAX};
  eng::Vec2 uv_hi{-FLT_MAX};
  int facing_wrong = 0;
  float worst_plane_distance = 0;
};

// The cap is the side's last outline-count vertices and last outline-count - 2 triangles.
CapStats Cap(const eng::Mesh& mesh, int outline, const eng::Plane& plane, int side) {
  CapStats s;
  const int first_tri = mesh.TriangleCount() - (outline - 2);
  for (int k = first_tri; k < mesh.TriangleCount(); ++k) {
    s.area += Area(mesh, k);
    const float facing = eng::Dot(FaceNormal(mesh, k), plane.normal);
    if (Area(mesh, k) > 1e-6f && (side == 0 ? facing <= 0.0f : facing >= 0.0f)) ++s.facing_wrong;
  }
  for (int i = mesh.VertexCount() - outline; i < mesh.VertexCount(); ++i) {
    s.uv_lo = eng::Min(s.uv_lo, mesh.Uv()[i]);
    s.uv_hi = eng::Max(s.uv_hi, mesh.Uv()[i]);
    s.worst_plane_distance = std::max(s.worst_plane_distance, std::abs(plane.SignedDistance(mesh.Vertices()[i])));
  }
  return s;
}

float SideArea(const eng::Mesh& mesh, int triangles) {
  float a = 0;
  for (int k = 0; k < triangles; ++k) a += Area(mesh, k);
  return a;
}

class MeshCutterTest : public eng::testing::EngineTest {
 protected:
  VnMeshCutter cutter;
};

TEST_F(MeshCutterTest, ABoxCutThroughItsMiddleGivesTwoCappedHalves) {
  const eng::Plane plane(eng::Vec3(0, 1, 0), 0.0f);
  const auto r = cutter.CutMesh(rt(), plane, {0, 0}, {1, 1}, MakeBox(rt()), true, true);
  ASSERT_NE(r.side0, nullptr);
  ASSERT_NE(r.side1, nullptr);
  const eng::Mesh* sides[2] = {r.side0, r.side1};
  for (int side = 0; side < 2; ++side) {
    SCOPED_TRACE(side);
    const eng::Mesh& m = *sides[side];
    // The outline holds the four corner edges and the four side-face diagonals, all shared
    // by the triangles on both sides of them: a square with a point in the middle of each edge.
    const int outline = cutter.OutlinePointCount(side);
    EXPECT_EQ(outline, 8);
    EXPECT_EQ(m.VertexCount(), 4 + outline + outline);
    // One whole face (2), each side face's two triangles cut into 3, and a fan of outline - 2.
    EXPECT_EQ(m.TriangleCount(), 2 + 4 * 3 + (outline - 2));
    for (eng::Vec3 p : m.Vertices()) EXPECT_TRUE(side == 0 ? p.y <= 1e-6f : p.y >= -1e-6f);
    // One face, half of four faces and the cap, each of area 1.
    EXPECT_NEAR(SideArea(m, m.TriangleCount() - (outline - 2)), 3.0f, 1e-5f);
    const CapStats cap = Cap(m, outline, plane, side);
    EXPECT_NEAR(cap.area, 1.0f, 1e-5f);
    EXPECT_EQ(cap.facing_wrong, 0);
    EXPECT_LT(cap.worst_plane_distance, 1e-6f);
    EXPECT_NEAR(cap.uv_lo.x, 0.0f, 1e-6f);
    EXPECT_NEAR(cap.uv_lo.y, 0.0f, 1e-6f);
    EXPECT_NEAR(cap.uv_hi.x, 1.0f, 1e-6f);
    EXPECT_NEAR(cap.uv_hi.y, 1.0f, 1e-6f);
  }
  // Pieces of cut triangles keep their source's outward winding.
  for (int k = 0; k < r.side0->TriangleCount() - (cutter.OutlinePointCount(0) - 2); ++k) {
    const eng::Vec3 n = FaceNormal(*r.side0, k);
    if (eng::Magnitude(n) < 1e-6f) continue;
    const auto& t = r.side0->Triangles();
    const eng::Vec3 c = (r.side0->Vertices()[t[3 * k]] + r.side0->Vertices()[t[3 * k + 1]] +
                         r.side0->Vertices()[t[3 * k + 2]]) / 3.0f;
    EXPECT_GT(eng::Dot(n, c - eng::Vec3(0, -0.25f, 0)), 0.0f) << "triangle " << k;
  }
}

// A 2 x 1 x 1 box from x = 0 to 2, cut at y = 0: the cap spans u = x in 0..2 and v = -z in
// -0.5..0.5 of the plane's frame; each flag changes the box the cap is fitted into.
struct UvCase {
  bool quad;
  bool center;
  eng::Vec2 offset;
  eng::Vec2 size;
  eng::Vec2 lo;
  eng::Vec2 hi;
};

TEST_F(MeshCutterTest, CapTextureCoordinatesFollowTheQuadAndCentreFlags) {
  const UvCase cases[] = {
      {false, false, {0, 0}, {1, 1}, {0, 0}, {1, 1}},
      {true, false, {0, 0}, {1, 1}, {0, 0.25f}, {1, 0.75f}},
      {false, true, {0, 0}, {1, 1}, {0.5f, 0}, {1, 1}},
      {true, true, {0, 0}, {1, 1}, {0.5f, 0.25f}, {1, 0.75f}},
      {false, false, {0.5f, 0.25f}, {0.5f, 0.25f}, {0.5f, 0.25f}, {1, 0.5f}},
  };
  for (const UvCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "quad " << c.quad << " centre " << c.center << " size " << c.size.x);
    const eng::Plane plane(eng::Vec3(0, 1, 0), 0.0f);
    const auto r = cutter.CutMesh(rt(), plane, c.offset, c.size, MakeBox(rt(), {0, -0.5f, -0.5f}, {2, 0.5f, 0.5f}),
                                  c.quad, c.center);
    const CapStats cap = Cap(*r.side1, cutter.OutlinePointCount(1), plane, 1);
    EXPECT_NEAR(cap.uv_lo.x, c.lo.x, 1e-5f);
    EXPECT_NEAR(cap.uv_lo.y, c.lo.y, 1e-5f);
    EXPECT_NEAR(cap.uv_hi.x, c.hi.x, 1e-5f);
    EXPECT_NEAR(cap.uv_hi.y, c.hi.y, 1e-5f);
    EXPECT_EQ(cap.facing_wrong, 0);
  }
}

// The area of the convex polygon through the cap's points, found independently: the points
// in order of angle about their mean, then the shoelace formula in the plane.
float HullArea(const eng::Mesh& mesh, int outline, const eng::Plane& plane) {
  eng::Vec3 u = eng::Vec3(0, 0, 1), v = plane.normal;
  eng::OrthoNormalize(v, u);
  const eng::Vec3 w = eng::Cross(plane.normal, u);
  std::vector<eng::Vec2> pts;
  eng::Vec2 mean(0.0f);
  for (int i = mesh.VertexCount() - outline; i < mesh.VertexCount(); ++i) {
    pts.emplace_back(eng::Dot(mesh.Vertices()[i], u), eng::Dot(mesh.Vertices()[i], w));
    mean += pts.back() / static_cast<float>(outline);
  }
  std::sort(pts.begin(), pts.end(), [&](eng::Vec2 a, eng::Vec2 b) {
    return std::atan2(a.y - mean.y, a.x - mean.x) < std::atan2(b.y - mean.y, b.x - mean.x);
  });
  float area = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) area += eng::Cross(pts[i], pts[(i + 1) % pts.size()]);
  return std::abs(area) * 0.5f;
}

TEST_F(MeshCutterTest, ObliqueCutsAreCappedByTheWholeSection) {
  // Through the centre: a regular hexagon of side sqrt(1/2); off the centre: an irregular one.
  const eng::Plane planes[] = {eng::Plane(eng::Vec3(1, 1, 1), 0.0f), eng::Plane(eng::Vec3(1, 2, 3), -0.4f)};
  for (const eng::Plane& plane : planes) {
    SCOPED_TRACE(plane.distance);
    const auto r = cutter.CutMesh(rt(), plane, {0, 0}, {1, 1}, MakeBox(rt()), false, false);
    const eng::Mesh* sides[2] = {r.side0, r.side1};
    for (int side = 0; side < 2; ++side) {
      SCOPED_TRACE(side);
      const int outline = cutter.OutlinePointCount(side);
      const CapStats cap = Cap(*sides[side], outline, plane, side);
      EXPECT_NEAR(cap.area, HullArea(*sides[side], outline, plane), 1e-5f);
      if (plane.distance == 0.0f) {
        EXPECT_NEAR(cap.area, 3.0f * std::sqrt(3.0f) / 2.0f * 0.5f, 1e-5f);
      }
      EXPECT_EQ(cap.facing_wrong, 0);
      EXPECT_NEAR(cap.uv_lo.x, 0.0f, 1e-6f);
      EXPECT_NEAR(cap.uv_hi.y, 1.0f, 1e-6f);
    }
  }
}

TEST_F(MeshCutterTest, APlaneThatMissesLeavesEverythingOnOneSideWithoutACap) {
  const auto r = cutter.CutMesh(rt(), eng::Plane(eng::Vec3(0, 1, 0), -2.0f), {0, 0}, {1, 1}, MakeBox(rt()), true,
                                true);
  EXPECT_EQ(r.side0->TriangleCount(), 12);
  EXPECT_EQ(r.side0->VertexCount(), 8);
  EXPECT_EQ(r.side1->TriangleCount(), 0);
  EXPECT_EQ(r.side1->VertexCount(), 0);
  EXPECT_EQ(cutter.OutlinePointCount(0), 0);
}

// The plane x + y + z = 0.5 runs through three corners of the box and cuts off the corner at
// (0.5, 0.5, 0.5): a tetrahedron whose cap is the triangle through the three corners.
TEST_F(MeshCutterTest, APlaneThroughVerticesCutsAtThoseVertices) {
  const eng::Plane plane(eng::Vec3(1, 1, 1), -0.5f / std::sqrt(3.0f));
  const auto r = cutter.CutMesh(rt(), plane, {0, 0}, {1, 1}, MakeBox(rt()), true, true);
  const eng::Mesh* sides[2] = {r.side0, r.side1};
  const float cap_area = std::sqrt(3.0f) / 4.0f * 2.0f;
  for (int side = 0; side < 2; ++side) {
    SCOPED_TRACE(side);
    const int outline = cutter.OutlinePointCount(side);
    ASSERT_GE(outline, 3);
    const CapStats cap = Cap(*sides[side], outline, plane, side);
    EXPECT_NEAR(cap.area, cap_area, 1e-5f);
    EXPECT_LT(cap.worst_plane_distance, 1e-6f);
    EXPECT_EQ(cap.facing_wrong, 0);
    // No cut vertex may land anywhere but on the box's surface: the origin is no point of it.
    for (eng::Vec3 p : sides[side]->Vertices()) EXPECT_GE(eng::Magnitude(p), 0.5f - 1e-5f);
  }
  // The corner piece: its three faces' halves and the cap, all about one vertex.
  EXPECT_NEAR(SideArea(*r.side1, r.side1->TriangleCount()), 3 * 0.5f + cap_area, 1e-5f);
  EXPECT_FALSE(log().Contains(eng::LogLevel::Error, "Must hit"));
}

TEST_F(MeshCutterTest, DegenerateMeshesAreReportedAndGiveFiniteEmptyResults) {
  eng::Mesh* empty = eng::Mesh::Create(rt(), "nothing");
  empty->SetVertices({{0, 0, 0}, {1, 0, 0}});
  auto r = cutter.CutMesh(rt(), eng::Plane(eng::Vec3(1, 0, 0), 0.0f), {0, 0}, {1, 1}, empty, true, true);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Warning, "mesh \"nothing\" has no triangles"));
  EXPECT_EQ(r.side0->TriangleCount() + r.side1->TriangleCount(), 0);

  // A flat quad lying in the cutting plane: everything is on side 0.
  eng::Mesh* flat = eng::Mesh::Create(rt(), "flat");
  flat->SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}});
  flat->SetTriangles({0, 2, 1, 0, 3, 2});
  r = cutter.CutMesh(rt(), eng::Plane(eng::Vec3(0, 1, 0), 0.0f), {0, 0}, {1, 1}, flat, true, true);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Warning, "every vertex of mesh \"flat\" lies on the cutting plane"));
  EXPECT_EQ(r.side0->TriangleCount(), 2);
  EXPECT_EQ(r.side1->TriangleCount(), 0);
  EXPECT_TRUE(cut_test::AllFinite(*r.side0));

  // A zero plane normal puts everything behind; nothing divides by zero.
  r = cutter.CutMesh(rt(), eng::Plane(eng::Vec3(0.0f), 0.0f), {0, 0}, {1, 1}, MakeBox(rt()), true, true);
  EXPECT_EQ(r.side0->TriangleCount(), 12);
  EXPECT_TRUE(cut_test::AllFinite(*r.side0));

  r = cutter.CutMesh(rt(), eng::Plane(eng::Vec3(0, 1, 0), 0.0f), {0, 0}, {1, 1}, nullptr, true, true);
  EXPECT_EQ(r.side0, nullptr);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "VnMeshCutter: no mesh to cut"));
}

}  // namespace
