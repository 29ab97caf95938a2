// Mesh cutting and inverse kinematics. Targets: cutting a closed 10,000-triangle mesh in two
// under 5 ms; one frame of a 10-bone CCD chain with 4 iterations under 50 us.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/math/vector.h"
#include "engine/render/mesh.h"
#include "toolkit/cutting/vn_mesh_cutter.h"
#include "toolkit/ik/ik_solver.h"

namespace {

// A sphere of `rings` x `segments` quads (two triangles each), vertices shared.
eng::Mesh* Sphere(eng::Runtime& rt, int rings, int segments) {
  std::vector<eng::Vec3> v;
  std::vector<eng::Vec2> uv;
  for (int r = 0; r <= rings; ++r) {
    const float theta = eng::kPi * r / rings;
    for (int s = 0; s <= segments; ++s) {
      const float phi = 2 * eng::kPi * s / segments;
      v.emplace_back(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
      uv.emplace_back(static_cast<float>(s) / segments, static_cast<float>(r) / rings);
    }
  }
  std::vector<int> t;
  const int row = segments + 1;
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const int a = r * row + s, b = a + 1, c = a + row, d = c + 1;
      t.insert(t.end(), {a, b, c, b, d, c});
    }
  eng::Mesh* mesh = eng::Mesh::Create(rt, "sphere");
  mesh->SetVertices(std::move(v));
  mesh->SetUv(std::move(uv));
  mesh->SetTriangles(std::move(t));
  return mesh;
}

void BM_CutMesh10000Triangles(benchmark::State& state) {
  eng::Runtime rt;
  rt.GetLog().SetEcho(false);
  eng::Mesh* mesh = Sphere(rt, 50, 100);  // 10,000 triangles
  VnMeshCutter cutter;
  const eng::Plane plane(eng::Normalize(eng::Vec3(0.3f, 1.0f, 0.2f)), -0.1f);
  for (auto _ : state) {
    const auto halves = cutter.CutMesh(rt, plane, {0, 0}, {1, 1}, mesh, true, true);
    benchmark::DoNotOptimize(halves.side0->TriangleCount());
    rt.DestroyImmediate(halves.side0);
    rt.DestroyImmediate(halves.side1);
  }
  state.counters["triangles"] = mesh->TriangleCount();
}
BENCHMARK(BM_CutMesh10000Triangles)->Unit(benchmark::kMillisecond);

void BM_CCD10Bones4Iterations(benchmark::State& state) {
  eng::Runtime rt;
  std::vector<VnIK::Bone> bones;
  eng::Object* parent = nullptr;
  for (int i = 0; i < 10; ++i) {
    eng::Object* o = rt.CreateObject("bone", parent);
    o->GetTransform().SetLocalPosition({0, i == 0 ? 0.0f : 0.5f, 0});
    bones.push_back(VnIK::Bone{o, 1});
    parent = o;
  }
  VnIK::IKSolverCCD solver;
  float angle = 0;
  for (auto _ : state) {
    // A target that keeps moving, so that every frame has work to do.
    angle += 0.05f;
    const eng::Vec3 target(3 * std::cos(angle), 2, 3 * std::sin(angle));
    benchmark::DoNotOptimize(solver.Update(bones, 1.0f, target, 4, 1.0f / 60.0f));
  }
}
BENCHMARK(BM_CCD10Bones4Iterations)->Unit(benchmark::kMicrosecond);

}  // namespace
