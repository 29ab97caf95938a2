// Ray casts: 1,000 casts against 200 colliders (boxes, spheres, capsules and quad meshes
// spread through a 40-unit cube), the nearest hit and all hits, with the colliders at the
// root or in ten groups of twenty three levels down (as parts of characters are). Target:
// 1,000 nearest casts under 2 ms; under 3 ms when one collider moves before each cast (every
// cast then looks at every watched object again and places the moved collider anew).
//
// Steps: 100 fixed steps of the same 200 colliders with a ball body among them, one collider
// moved by the game before each step (as a scene's props and characters stand still around
// what the player moves). Target: under 1 ms.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/runtime.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"

namespace eng {
namespace {

constexpr int kColliders = 200;
constexpr int kRays = 1000;

Vec3 RandomPoint(Random& r, float half) { return Vec3(r.Range(-half, half), r.Range(-half, half), r.Range(-half, half)); }

struct Scene {
  Runtime rt;
  std::vector<Ray> rays;
  Object* first = nullptr;  // the first collider's object

  explicit Scene(int depth) {
    rt.GetLog().SetEcho(false);
    Random& r = rt.GetRandom();
    Mesh* quad = Mesh::CreatePrimitive(rt, PrimitiveType::Quad);
    Object* parent = nullptr;
    for (int i = 0; i < kColliders; ++i) {
      if (i % 20 == 0) {
        parent = nullptr;
        for (int d = 0; d < depth; ++d) parent = rt.CreateObject("level", parent);
      }
      Object* o = rt.CreateObject("collider", parent);
      if (!first) first = o;
      o->GetTransform().SetPosition(RandomPoint(r, 20));
      o->GetTransform().SetEulerAngles(RandomPoint(r, 180));
      switch (i % 10) {
        case 0: o->AddComponent<SphereCollider>(); break;
        case 1: o->AddComponent<CapsuleCollider>(); break;
        case 2: {
          o->GetTransform().SetLocalScale(Vec3(3.0f));
          o->AddComponent<MeshCollider>()->SetSharedMesh(quad);
          break;
        }
        default: o->AddComponent<BoxCollider>()->SetSize(Vec3(r.Range(0.5f, 3.0f), r.Range(0.5f, 3.0f), 0.0f)); break;
      }
    }
    for (int i = 0; i < kRays; ++i) rays.emplace_back(RandomPoint(r, 25), RandomPoint(r, 1));
    PhysicsWorld::Of(rt).Raycast(rays[0]);  // places everything once
  }
};

void BM_Raycast1000(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  PhysicsWorld& world = PhysicsWorld::Of(scene.rt);
  int hits = 0;
  for (auto _ : state)
    for (const Ray& ray : scene.rays) hits += world.Raycast(ray, 100.0f).has_value();
  benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_Raycast1000)->Arg(0)->Arg(3)->ArgName("depth")->Unit(benchmark::kMillisecond);

void BM_Raycast1000MovingOne(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  PhysicsWorld& world = PhysicsWorld::Of(scene.rt);
  Transform& moved = scene.first->GetTransform();
  const Vec3 start = moved.LocalPosition();
  int hits = 0;
  float x = 0.0f;
  for (auto _ : state)
    for (const Ray& ray : scene.rays) {
      x = x > 1.0f ? 0.0f : x + 0.01f;
      moved.SetLocalPosition(start + Vec3(x, 0.0f, 0.0f));
      hits += world.Raycast(ray, 100.0f).has_value();
    }
  benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_Raycast1000MovingOne)->Arg(0)->Arg(3)->ArgName("depth")->Unit(benchmark::kMillisecond);

void BM_RaycastAll1000(benchmark::State& state) {
  Scene scene(0);
  PhysicsWorld& world = PhysicsWorld::Of(scene.rt);
  std::size_t hits = 0;
  for (auto _ : state)
    for (const Ray& ray : scene.rays) hits += world.RaycastAll(ray).size();
  benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_RaycastAll1000)->Unit(benchmark::kMillisecond);

void BM_Step100AmongStillColliders(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  Object* ball = scene.rt.CreateObject("ball");
  ball->AddComponent<SphereCollider>();
  ball->AddComponent<Rigidbody>()->SetUseGravity(false);
  Transform& moved = scene.first->GetTransform();
  const Vec3 start = moved.LocalPosition();
  float x = 0.0f;
  for (auto _ : state)
    for (int i = 0; i < 100; ++i) {
      x = x > 1.0f ? 0.0f : x + 0.01f;
      moved.SetLocalPosition(start + Vec3(x, 0.0f, 0.0f));
      scene.rt.Step(scene.rt.GetClock().FixedStep());  // one fixed step a frame
    }
  benchmark::DoNotOptimize(ball->GetTransform().Position());
}
BENCHMARK(BM_Step100AmongStillColliders)->Arg(0)->Arg(3)->ArgName("depth")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace eng
