/*
 * Checks the geometry Mesh builds, the rules its setters hold and the private mesh instance a
 * MeshFilter makes. Meshes and objects are created through rt(), and refused calls are counted in
 * log(). Facing is tested by winding: FaceNormal gives the side a triangle shows, which the tests
 * compare with an outward direction or with -z. Data() gives the arrays themselves, also for a
 * mesh whose ordinary readers refuse.
 */
#include "engine/render/mesh.h"

#include <gtest/gtest.h>

#include "engine/math/matrix.h"
#include "engine/math/vector.h"
#include "engine/render/mesh_filter.h"
#include "engine/testing/engine_test.h"

namespace eng {
namespace {

// `k` is the place in `triangles` of the first of three indices, not a triangle number. The result
// is not normalised: its length is twice the triangle's area, so 0 means a degenerate one, and
// swapping two corners flips its sign.
Vec3 FaceNormal(const MeshData& d, std::size_t k) {
  const Vec3 a = d.vertices[d.triangles[k]], b = d.vertices[d.triangles[k + 1]], c = d.vertices[d.triangles[k + 2]];
  return Cross(b - a, c - a);
}

Vec3 FaceCentre(const MeshData& d, std::size_t k) {
  return (d.vertices[d.triangles[k]] + d.vertices[d.triangles[k + 1]] + d.vertices[d.triangles[k + 2]]) / 3.0f;
}

class Meshes : public testing::EngineTest {};

TEST_F(Meshes, PrimitivesFaceOutwardsWithMatchingNormalsAndTheirSizes) {
  const std::pair<PrimitiveType, Vec3> cases[] = {{PrimitiveType::Quad, {1, 1, 0}},
                                                  {PrimitiveType::Box, {1, 1, 1}},
                                                  {PrimitiveType::Sphere, {1, 1, 1}},
                                                  {PrimitiveType::Cylinder, {1, 2, 1}}};
  for (const auto& [type, size] : cases) {
    Mesh* m = Mesh::CreatePrimitive(rt(), type);
    SCOPED_TRACE(m->GetName());
    const MeshData& d = m->Data();
    ASSERT_EQ(d.triangles.size() % 3, 0u);
    ASSERT_EQ(d.normals.size(), d.vertices.size());
    ASSERT_EQ(d.uv.size(), d.vertices.size());
    for (std::size_t k = 0; k < d.triangles.size(); k += 3) {
      const Vec3 n = FaceNormal(d, k);
      ASSERT_GT(Magnitude(n), 1e-6f) << "degenerate triangle " << k / 3;
      // Outwards: away from the centre (the quad faces -z, towards a default camera).
      const Vec3 out = type == PrimitiveType::Quad ? Vec3(0, 0, -1) : FaceCentre(d, k);
      // FaceCentre serves as an outward direction because these shapes are convex and centred on
      // the origin; the bounds check at the end of the loop holds them to that centre.
      ASSERT_GT(Dot(n, out), 0.0f) << "triangle " << k / 3 << " faces inwards";
      for (int j = 0; j < 3; ++j) ASSERT_GT(Dot(n, d.normals[d.triangles[k + j]]), 0.0f);
    }
    for (Vec2 uv : d.uv) {
      EXPECT_GE(std::min(uv.x, uv.y), 0.0f);
      EXPECT_LE(std::max(uv.x, uv.y), 1.0f);
    }
    EXPECT_NEAR(Distance(m->GetBounds().Size(), size), 0.0f, 1e-5f);
    EXPECT_NEAR(Magnitude(m->GetBounds().center), 0.0f, 1e-5f);
  }
}

TEST_F(Meshes, TheQuadIsTheLayoutGameCodeBuildsByHand) {
  const MeshData& d = Mesh::CreatePrimitive(rt(), PrimitiveType::Quad)->Data();
  EXPECT_EQ(d.vertices, (std::vector<Vec3>{{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}}));
  // Triangle 0, 1, 2 has the edges (0, 1, 0) and (1, 1, 0) from its first corner, whose cross
  // product is (0, 0, -1), so this order faces -z.
  EXPECT_EQ(d.triangles, (std::vector<int>{0, 1, 2, 0, 2, 3}));
  EXPECT_EQ(d.uv, (std::vector<Vec2>{{0, 0}, {0, 1}, {1, 1}, {1, 0}}));
}

TEST_F(Meshes, BuiltByHandWithNormalsAndBoundsRecalculated) {
  Mesh* m = Mesh::Create(rt(), "made");
  const std::uint64_t v0 = m->Version();
  // Vertices go in before triangles, since the indices are checked against the vertex count.
  ASSERT_TRUE(m->SetVertices({{0, 0, 0}, {0, 2, 0}, {3, 2, 0}, {3, 0, 1}}));
  ASSERT_TRUE(m->SetTriangles({0, 1, 2, 0, 2, 3}));
  EXPECT_GT(m->Version(), v0);
  EXPECT_EQ(m->GetBounds().Min(), Vec3(0, 0, 0));
  EXPECT_EQ(m->GetBounds().Max(), Vec3(3, 2, 1));
  m->RecalculateNormals();
  EXPECT_NEAR(m->Normals()[1].z, -1.0f, 1e-6f);  // only the flat triangle touches vertex 1
  // Vertex 3 belongs just to the tilted triangle 0, 2, 3, whose cross product is (2, -3, -6).
  EXPECT_LT(m->Normals()[3].z, 0.0f);
  EXPECT_NEAR(Magnitude(m->Normals()[0]), 1.0f, 1e-6f);
  m->Clear();
  EXPECT_EQ(m->VertexCount(), 0);
  EXPECT_EQ(m->TriangleCount(), 0);
}

TEST_F(Meshes, SettersRefuseArraysThatDoNotFit) {
  Mesh* m = Mesh::CreatePrimitive(rt(), PrimitiveType::Quad);
  const MeshData before = m->Data();
  EXPECT_FALSE(m->SetTriangles({0, 1, 4}));
  EXPECT_FALSE(m->SetTriangles({0, 1}));
  EXPECT_FALSE(m->SetTriangles({0, -1, 2}));
  EXPECT_FALSE(m->SetUv({{0, 0}}));
  EXPECT_FALSE(m->SetNormals({{0, 0, 1}, {0, 0, 1}}));
  EXPECT_FALSE(m->SetColors(std::vector<Color>(5, Color::kRed)));
  EXPECT_FALSE(m->SetVertices({{0, 0, 0}, {1, 0, 0}}));  // the triangles use four
  EXPECT_EQ(m->Data().vertices, before.vertices);
  EXPECT_EQ(m->Data().triangles, before.triangles);
  EXPECT_EQ(m->Data().uv, before.uv);
  EXPECT_EQ(log().Count(LogLevel::Error), 7u);
  EXPECT_TRUE(log().Contains("Mesh 'Quad': triangle index 4 at 2 is out of range"));
  EXPECT_TRUE(log().Contains("Mesh 'Quad': the number of colors (5) must match the number of vertices (4)"));
  EXPECT_TRUE(log().Contains("Mesh 'Quad': the vertex array has fewer vertices than the triangles use (2 < 4)"));
  // The same number of vertices keeps the per-vertex arrays; another number drops them.
  EXPECT_TRUE(m->SetVertices(std::vector<Vec3>(4, Vec3(1.0f))));
  EXPECT_EQ(m->Data().uv.size(), 4u);
  EXPECT_TRUE(m->SetVertices(std::vector<Vec3>(6, Vec3(1.0f))));
  EXPECT_TRUE(m->Data().uv.empty());
  EXPECT_TRUE(m->SetColors(std::vector<Color>(6, Color::kRed)));
  // Grown past what the triangles use, a shorter array is still held to it.
  EXPECT_TRUE(m->SetVertices(std::vector<Vec3>(5, Vec3(0.0f))));
  // The highest index in use is 3, so four vertices are the least allowed: 5 and later 4 are
  // accepted, while 3 is refused and leaves the count at 5.
  EXPECT_FALSE(m->SetVertices(std::vector<Vec3>(3, Vec3(0.0f))));
  EXPECT_EQ(m->VertexCount(), 5);
  EXPECT_TRUE(m->SetVertices(std::vector<Vec3>(4, Vec3(0.0f))));
}

TEST_F(Meshes, AnUnreadableMeshRefusesGameReadsButKeepsItsData) {
  Mesh* m = Mesh::CreatePrimitive(rt(), PrimitiveType::Box);
  m->SetReadable(false);
  EXPECT_TRUE(m->Vertices().empty());
  EXPECT_FALSE(m->SetUv({}));
  m->RecalculateNormals();
  // Data() does not go through the readable flag. The 24 vertices are four for each of the six
  // faces, and the three errors come from Vertices(), SetUv() and RecalculateNormals().
  EXPECT_EQ(m->Data().vertices.size(), 24u);
  EXPECT_EQ(log().Count(LogLevel::Error), 3u);
  EXPECT_TRUE(log().Contains("Not allowed to access vertices on mesh 'Box'"));
  Mesh* copy = m->Copy(rt(), "copy");
  EXPECT_TRUE(copy->IsReadable());
  EXPECT_EQ(copy->Vertices().size(), 24u);
}

TEST_F(Meshes, CombineTransformsThePartsAndKeepsThemFacingOut) {
  Mesh* quad = Mesh::CreatePrimitive(rt(), PrimitiveType::Quad);
  Mesh* tinted = Mesh::CreatePrimitive(rt(), PrimitiveType::Quad);
  tinted->SetColors(std::vector<Color>(4, Color::kRed));
  // The second part is mirrored by a scale of -1 in x, which reverses the winding of its
  // triangles; Combine has to turn them round again, or that quad would face +z. The mirror takes
  // its vertex 0 from x = -0.5 to 0.5, and the move by -5 then gives -4.5.
  Mesh* both = Mesh::Combine(rt(),
                             {{quad, TRS({5, 0, 0}, QuatIdentity(), Vec3(1))},
                              {tinted, TRS({-5, 0, 0}, QuatIdentity(), Vec3(-1, 1, 1))}},
                             "both");
  const MeshData& d = both->Data();
  ASSERT_EQ(d.vertices.size(), 8u);
  ASSERT_EQ(d.triangles.size(), 12u);
  EXPECT_EQ(d.vertices[0], Vec3(4.5f, -0.5f, 0));
  EXPECT_EQ(d.vertices[4], Vec3(-4.5f, -0.5f, 0));
  for (std::size_t k = 0; k < d.triangles.size(); k += 3) EXPECT_LT(FaceNormal(d, k).z, 0.0f);
  EXPECT_EQ(d.colors[0], Color::kWhite);  // the part without colours
  EXPECT_EQ(d.colors[4], Color::kRed);
  EXPECT_EQ(d.uv[6], Vec2(1, 1));
  // The quads reach from -5.5 to 5.5 in x, hence the width of 11.
  EXPECT_EQ(both->GetBounds().Size(), Vec3(11, 1, 0));
}

TEST_F(Meshes, AFilterMakesItsOwnInstanceOnce) {
  Mesh* shared = Mesh::CreatePrimitive(rt(), PrimitiveType::Sphere);
  Object* a = rt().CreateObject("a");
  Object* b = rt().CreateObject("b");
  auto* fa = a->AddComponent<MeshFilter>();
  auto* fb = b->AddComponent<MeshFilter>();
  fa->SetSharedMesh(shared);
  fb->SetSharedMesh(shared);
  // The first GetMesh copies the shared mesh and puts the copy in its place, so SharedMesh()
  // returns it too and the next GetMesh finds it there. Even a call made just to read detaches
  // this filter from the mesh it shared.
  Mesh* own = fa->GetMesh();
  EXPECT_NE(own, shared);
  EXPECT_EQ(own->GetName(), "Sphere Instance");
  EXPECT_EQ(fa->GetMesh(), own);
  EXPECT_EQ(fa->SharedMesh(), own);
  own->SetVertices(std::vector<Vec3>(own->VertexCount(), Vec3(0.0f)));
  EXPECT_EQ(fb->SharedMesh(), shared);  // the other object still shows the shared mesh
  EXPECT_NE(shared->Data().vertices[0], Vec3(0.0f));
  fa->SetSharedMesh(shared);
  EXPECT_NE(fa->GetMesh(), own);  // a new shared mesh gets a new instance
}

}  // namespace
}  // namespace eng
