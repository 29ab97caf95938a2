// The built-in primitive meshes. Every quad is emitted as bottom-left, top-left,
// top-right, bottom-right seen from its front, which is clockwise and so faces outwards.

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/math/vector.h"
#include "engine/render/mesh.h"

namespace eng {
namespace {

constexpr int kSlices = 24;  // around the sphere and the cylinder
constexpr int kStacks = 16;  // from the sphere's bottom to its top
constexpr Vec2 kUnitUv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};

struct Builder {
  MeshData d;
  int Add(Vec3 p, Vec3 n, Vec2 uv) {
    d.vertices.push_back(p);
    d.normals.push_back(n);
    d.uv.push_back(uv);
    return static_cast<int>(d.vertices.size()) - 1;
  }
  void Triangle(int a, int b, int c) { d.triangles.insert(d.triangles.end(), {a, b, c}); }
  void Quad(int bl, int tl, int tr, int br) {
    Triangle(bl, tl, tr);
    Triangle(bl, tr, br);
  }
  // A quad from its corners (bottom left, top left, top right, bottom right), added in
  // that order.
  void Quad(const Vec3 (&p)[4], const Vec3 (&n)[4], const Vec2 (&uv)[4]) {
    int i[4];
    for (int k = 0; k < 4; ++k) i[k] = Add(p[k], n[k], uv[k]);
    Quad(i[0], i[1], i[2], i[3]);
  }
};

void BuildQuad(Builder& b) {
  // The layout game code builds by hand, too: facing -z, uv (0,0) at the bottom left.
  const Vec3 n(0, 0, -1);
  b.Quad({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}}, {n, n, n, n}, kUnitUv);
}

void BuildBox(Builder& b) {
  // For a face with outward normal n and up axis t, right = n x t seen from outside.
  const Vec3 faces[6][2] = {{{0, 0, -1}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}},
                            {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}}, {{0, -1, 0}, {0, 0, 1}}};
  for (const auto& f : faces) {
    const Vec3 n = f[0], up = f[1] * 0.5f, right = Cross(f[0], f[1]) * 0.5f, c = n * 0.5f;
    b.Quad({c - right - up, c - right + up, c + right + up, c + right - up}, {n, n, n, n}, kUnitUv);
  }
}

// Longitude angle phi grows to the right seen from outside, latitude grows upwards.
Vec3 Around(float phi) { return Vec3(std::cos(phi), 0.0f, std::sin(phi)); }

void BuildSphere(Builder& b) {
  const float r = 0.5f;
  int rows[kStacks + 1][kSlices + 1];
  for (int i = 0; i <= kStacks; ++i) {
    const float theta = kPi * static_cast<float>(i) / kStacks;
    for (int j = 0; j <= kSlices; ++j) {
      const float phi = 2.0f * kPi * static_cast<float>(j) / kSlices;
      Vec3 n = Around(phi) * std::sin(theta) + Vec3(0, -std::cos(theta), 0);
      if (i == 0 || i == kStacks) n = Vec3(0, i == 0 ? -1.0f : 1.0f, 0);  // exact poles
      rows[i][j] = b.Add(n * r, n, {static_cast<float>(j) / kSlices, static_cast<float>(i) / kStacks});
    }
  }
  for (int i = 0; i < kStacks; ++i)
    for (int j = 0; j < kSlices; ++j) {
      const int bl = rows[i][j], tl = rows[i + 1][j], tr = rows[i + 1][j + 1], br = rows[i][j + 1];
      // The rows at the poles collapse to a point: one triangle per quad there.
      if (i != kStacks - 1) b.Triangle(bl, tl, tr);
      if (i != 0) b.Triangle(bl, tr, br);
    }
}

void BuildCylinder(Builder& b) {
  const float r = 0.5f, h = 1.0f;
  for (int j = 0; j < kSlices; ++j) {
    const float u0 = static_cast<float>(j) / kSlices, u1 = static_cast<float>(j + 1) / kSlices;
    const Vec3 n0 = Around(2.0f * kPi * u0), n1 = Around(2.0f * kPi * u1);
    const Vec3 up(0, h, 0);
    b.Quad({n0 * r - up, n0 * r + up, n1 * r + up, n1 * r - up}, {n0, n0, n1, n1}, {{u0, 0}, {u0, 1}, {u1, 1}, {u1, 0}});
  }
  for (float side : {1.0f, -1.0f}) {
    const Vec3 n(0, side, 0);
    const int centre = b.Add(n * h, n, {0.5f, 0.5f});
    int ring[kSlices + 1];
    for (int j = 0; j <= kSlices; ++j) {
      const Vec3 a = Around(2.0f * kPi * static_cast<float>(j) / kSlices);
      ring[j] = b.Add(a * r + n * h, n, {0.5f + a.x * 0.5f, 0.5f + a.z * 0.5f});
    }
    // (centre, ring j, ring j+1) faces -y; the top cap takes the other order.
    for (int j = 0; j < kSlices; ++j)
      side > 0 ? b.Triangle(centre, ring[j + 1], ring[j]) : b.Triangle(centre, ring[j], ring[j + 1]);
  }
}

}  // namespace

Mesh* Mesh::CreatePrimitive(Runtime& rt, PrimitiveType type) {
  return static_cast<Mesh*>(rt.Store().Insert(MakePrimitive(type)));
}

std::unique_ptr<Mesh> Mesh::MakePrimitive(PrimitiveType type) {
  Builder b;
  const char* name = "";
  switch (type) {
    case PrimitiveType::Quad: BuildQuad(b), name = "Quad"; break;
    case PrimitiveType::Box: BuildBox(b), name = "Box"; break;
    case PrimitiveType::Sphere: BuildSphere(b), name = "Sphere"; break;
    case PrimitiveType::Cylinder: BuildCylinder(b), name = "Cylinder"; break;
  }
  std::unique_ptr<Mesh> mesh = Make(name);
  mesh->data_ = std::move(b.d);
  mesh->RecalculateBounds();
  return mesh;
}

}  // namespace eng
