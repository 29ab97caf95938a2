#pragma once
// Meshes for the cutting tests: a closed box of 8 shared vertices with outward faces, and
// the area and facing of triangles.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/vector.h"
#include "engine/render/mesh.h"

namespace cut_test {

// A box of 8 shared vertices spanning lo..hi, every triangle facing out.
inline eng::Mesh* MakeBox(eng::Runtime& rt, eng::Vec3 lo = eng::Vec3(-0.5f), eng::Vec3 hi = eng::Vec3(0.5f)) {
  std::vector<eng::Vec3> v;
  std::vector<eng::Vec2> uv;
  for (int i = 0; i < 8; ++i) {
    v.emplace_back(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
    uv.emplace_back(i & 1 ? 1.0f : 0.0f, i & 2 ? 1.0f : 0.0f);
  }
  const int quads[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
  const eng::Vec3 centre = (lo + hi) * 0.5f;
  std::vector<int> tris;
  for (const auto& q : quads) {
    for (const auto& t : {std::vector<int>{q[0], q[1], q[2]}, std::vector<int>{q[0], q[2], q[3]}}) {
      const eng::Vec3 n = eng::Cross(v[t[1]] - v[t[0]], v[t[2]] - v[t[0]]);
      const bool outward = eng::Dot(n, v[t[0]] - centre) > 0.0f;
      tris.insert(tris.end(), {t[0], outward ? t[1] : t[2], outward ? t[2] : t[1]});
    }
  }
  eng::Mesh* mesh = eng::Mesh::Create(rt, "box");
  mesh->SetVertices(v);
  mesh->SetUv(uv);
  mesh->SetTriangles(tris);
  return mesh;
}

// The face normal (b - a) x (c - a) of triangle k, not normalised: its length is twice the area.
inline eng::Vec3 FaceNormal(const eng::Mesh& mesh, int k) {
  const auto& v = mesh.Vertices();
  const auto& t = mesh.Triangles();
  return eng::Cross(v[t[3 * k + 1]] - v[t[3 * k]], v[t[3 * k + 2]] - v[t[3 * k]]);
}

inline float Area(const eng::Mesh& mesh, int k) { return 0.5f * eng::Magnitude(FaceNormal(mesh, k)); }

inline bool AllFinite(const eng::Mesh& mesh) {
  for (eng::Vec3 p : mesh.Vertices())
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
  for (eng::Vec2 p : mesh.Uv())
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  return true;
}

}  // namespace cut_test
