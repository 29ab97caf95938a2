/*
 * Checks ray casts and sphere overlaps: what is hit, how far away, with which normal and in what
 * order. A table of cases runs through one parameterised test, which builds a new scene for each,
 * compares the nearest hit with worked-out values and holds the other forms of the cast to the
 * same answer. The fixture tests after it mostly cast along +z, change the scene and cast again,
 * often with no step in between, because a query must itself notice moved, disabled, reparented or
 * destroyed objects and edited meshes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/rotation.h"
#include "engine/render/mesh_filter.h"
#include "engine/testing/engine_test.h"
#include "tests/engine/physics/physics_test_util.h"

namespace eng {
namespace {

using testing::AddBox;
using testing::AddMesh;
using testing::AddSphere;
using testing::ExpectVec;
using testing::MakeObject;

constexpr float kInf = PhysicsWorld::kInfinity;
constexpr unsigned kDefaultMask = LayerTable::kDefaultRaycastMask;

// The table fills the fields by position, so their order matters and a new field belongs at the
// end. A case that expects a miss can stop after the ray and leave the rest at the defaults.
struct RayCase {
  const char* name;
  std::function<void(Runtime&)> build;
  Ray ray;
  float max_distance = kInf;
  unsigned mask = kDefaultMask;
  const char* expect_object = nullptr;  // none: no hit
  float expect_distance = 0;
  Vec3 expect_normal{0.0f};
};

// A unit box centred at z = 5 has its near face at 4.5, the distance many cases expect.
const Ray kAlongZ(Vec3(0, 0, 0), Vec3(0, 0, 1));

// The ray directions have length 1 except in the zero-direction case, so distances are in world
// units. The slanted ray meets the face at z = 39.5 after 39.5 / 0.8 = 49.375, where x is 29.625,
// within the box's 29.5 to 30.5. The capsule reaches 1 up and down from its centre, so one at y =
// -5 is met at 4.
const RayCase kRayCases[] = {
    {"a zero-thickness blocker is hit on its plane",
     [](Runtime& rt) { AddBox(rt, "wall", {0, 0, 5}, {9999, 9999, 0}); }, kAlongZ, kInf, kDefaultMask, "wall", 5,
     {0, 0, -1}},
    {"a zero-thickness blocker is hit from behind too",
     [](Runtime& rt) { AddBox(rt, "wall", {0, 0, 5}, {9999, 9999, 0}); }, Ray({0, 0, 9}, {0, 0, -1}), kInf,
     kDefaultMask, "wall", 4, {0, 0, 1}},
    {"a box is entered on its near face", [](Runtime& rt) { AddBox(rt, "box", {0, 0, 5}); }, kAlongZ, kInf,
     kDefaultMask, "box", 4.5f, {0, 0, -1}},
    {"a slanted ray reaches a box far along it", [](Runtime& rt) { AddBox(rt, "box", {30, 0, 40}); },
     Ray({0, 0, 0}, {0.6f, 0, 0.8f}), kInf, kDefaultMask, "box", 49.375f, {0, 0, -1}},
    {"a ray starting inside a box misses it", [](Runtime& rt) { AddBox(rt, "box", {0, 0, 0.2f}); }, kAlongZ},
    {"a ray starting inside a sphere misses it", [](Runtime& rt) { AddSphere(rt, "ball", {0, 0, 0.3f}); }, kAlongZ},
    {"a ray starting inside a capsule misses it",
     [](Runtime& rt) { MakeObject(rt, "pill", {0, 0.8f, 0})->AddComponent<CapsuleCollider>(); }, kAlongZ},
    {"a ray from inside one box goes on to the next",
     [](Runtime& rt) {
       // The ray starts inside this box, which must be passed over without stopping the search for
       // the next one.
       AddBox(rt, "inner", {0, 0, 0});
       AddBox(rt, "outer", {0, 0, 10});
     },
     kAlongZ, kInf, kDefaultMask, "outer", 9.5f, {0, 0, -1}},
    {"a sphere is hit on its surface", [](Runtime& rt) { AddSphere(rt, "ball", {0, 0, 5}, 1); }, kAlongZ, kInf,
     kDefaultMask, "ball", 4, {0, 0, -1}},
    {"a capsule is hit on its side",
     [](Runtime& rt) { MakeObject(rt, "pill", {0, 0, 5})->AddComponent<CapsuleCollider>(); }, kAlongZ, kInf,
     kDefaultMask, "pill", 4.5f, {0, 0, -1}},
    {"a capsule is hit on its rounded end",
     [](Runtime& rt) { MakeObject(rt, "pill", {0, -5, 0})->AddComponent<CapsuleCollider>(); },
     Ray({0, 0, 0}, {0, -1, 0}), kInf, kDefaultMask, "pill", 4, {0, 1, 0}},
    {"a quad is hit from its front", [](Runtime& rt) { AddMesh(rt, "quad", {0, 0, 5}, PrimitiveType::Quad); }, kAlongZ,
     kInf, kDefaultMask, "quad", 5, {0, 0, -1}},
    {"a quad is not hit from behind", [](Runtime& rt) { AddMesh(rt, "quad", {0, 0, 5}, PrimitiveType::Quad); },
     Ray({0, 0, 9}, {0, 0, -1})},
    {"a closed mesh is hit on its near side",
     [](Runtime& rt) { AddMesh(rt, "cube", {0, 0, 5}, PrimitiveType::Box); }, kAlongZ, kInf, kDefaultMask, "cube",
     4.5f, {0, 0, -1}},
    {"a closed mesh is not hit from inside (its back faces)",
     [](Runtime& rt) { AddMesh(rt, "cube", {0, 0, 0.1f}, PrimitiveType::Box); }, kAlongZ},
    {"a convex mesh is hit on its hull", [](Runtime& rt) { AddMesh(rt, "hull", {0, 0, 5}, PrimitiveType::Box, true); },
     kAlongZ, kInf, kDefaultMask, "hull", 4.5f, {0, 0, -1}},
    {"a ray starting inside a convex mesh misses it",
     [](Runtime& rt) { AddMesh(rt, "hull", {0, 0, 0.1f}, PrimitiveType::Sphere, true); }, kAlongZ},
    {"triggers are hit",
     [](Runtime& rt) { AddBox(rt, "zone", {0, 0, 5})->SetTrigger(true); }, kAlongZ, kInf, kDefaultMask, "zone", 4.5f,
     {0, 0, -1}},
    {"the default mask leaves out the ignore-ray-cast layer",
     [](Runtime& rt) {
       // It stands nearer than "seen" and would be hit first, at 2.5, if the default mask let it
       // through.
       AddBox(rt, "hidden", {0, 0, 3})->GetObject().SetLayer(LayerTable::kIgnoreRaycast);
       AddBox(rt, "seen", {0, 0, 6});
     },
     kAlongZ, kInf, kDefaultMask, "seen", 5.5f, {0, 0, -1}},
    {"an explicit mask may include the ignore-ray-cast layer",
     [](Runtime& rt) { AddBox(rt, "hidden", {0, 0, 3})->GetObject().SetLayer(LayerTable::kIgnoreRaycast); }, kAlongZ,
     kInf, PhysicsWorld::kAllLayers, "hidden", 2.5f, {0, 0, -1}},
    {"a mask without the collider's layer misses it",
     [](Runtime& rt) { AddBox(rt, "box", {0, 0, 3})->GetObject().SetLayer(8); }, kAlongZ, kInf, 1u << 9},
    {"an empty mask meets nothing", [](Runtime& rt) { AddBox(rt, "box", {0, 0, 3}); }, kAlongZ, kInf, 0u},
    {"a mask with the collider's layer hits it",
     [](Runtime& rt) { AddBox(rt, "box", {0, 0, 3})->GetObject().SetLayer(8); }, kAlongZ, kInf, 1u << 8, "box", 2.5f,
     {0, 0, -1}},
    {"a maximum distance short of the face misses", [](Runtime& rt) { AddBox(rt, "box", {0, 0, 5}); }, kAlongZ, 4.49f},
    {"a maximum distance reaching the face hits", [](Runtime& rt) { AddBox(rt, "box", {0, 0, 5}); }, kAlongZ, 4.5f,
     kDefaultMask, "box", 4.5f, {0, 0, -1}},
    {"a zero direction hits nothing", [](Runtime& rt) { AddBox(rt, "box", {0, 0, 5}); }, Ray({0, 0, 0}, {0, 0, 0})},
    {"a disabled collider is not hit", [](Runtime& rt) { AddBox(rt, "box", {0, 0, 5})->SetEnabled(false); }, kAlongZ},
    {"a collider on an inactive object is not hit",
     [](Runtime& rt) { AddBox(rt, "box", {0, 0, 5})->GetObject().SetActive(false); }, kAlongZ},
    {"a box takes its object's scale and turn",
     [](Runtime& rt) {
       BoxCollider* b = AddBox(rt, "box", {0, 0, 10});
       b->GetTransform().SetLocalScale({4, 1, 1});  // 4 long in x, turned so x runs along z
       // Half the scaled length is 2, so the near face is at 10 - 2 = 8. If either the scale or
       // the turn were lost it would be at 9.5.
       b->GetTransform().SetEulerAngles({0, 90, 0});
     },
     kAlongZ, kInf, kDefaultMask, "box", 8, {0, 0, -1}},
    {"a collider's centre offsets it in its object's frame",
     [](Runtime& rt) {
       BoxCollider* b = AddBox(rt, "box", {0, 0, 10});
       // The centre is scaled with the object: -2 * 2 puts the box at z = 6, and its half depth of
       // 0.5 * 2 = 1 puts the near face at 5.
       b->SetCenter({0, 0, -2});
       b->GetTransform().SetLocalScale({1, 1, 2});
     },
     kAlongZ, kInf, kDefaultMask, "box", 5, {0, 0, -1}},
};

class RayRules : public ::testing::TestWithParam<RayCase> {};

// Each case has its own harness, so nothing is left over from the case before.
TEST_P(RayRules, NearestHit) {
  const RayCase& c = GetParam();
  testing::EngineHarness h;
  c.build(h.rt());
  std::optional<RaycastHit> hit = PhysicsWorld::Of(h.rt()).Raycast(c.ray, c.max_distance, c.mask);
  if (!c.expect_object) {
    // The message is evaluated only when the check fails, which is when there is a hit to name.
    EXPECT_FALSE(hit) << "hit " << hit->object->GetName();
    return;
  }
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->GetName(), c.expect_object);
  EXPECT_EQ(&hit->collider->GetObject(), hit->object.Get());
  EXPECT_NEAR(hit->distance, c.expect_distance, 1e-4f);
  // The point must lie on the ray at the expected distance, which holds because the directions of
  // the hitting cases have length 1.
  ExpectVec(hit->point, c.ray.GetPoint(c.expect_distance));
  ExpectVec(hit->normal, c.expect_normal);
  // The same rule holds for every form of the cast.
  std::vector<RaycastHit> all = PhysicsWorld::Of(h.rt()).RaycastAll(c.ray, c.max_distance, c.mask);
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all[0].collider, hit->collider);
  // The collider's own cast takes no mask. The distances are compared exactly, as the forms of the
  // cast should agree to the last bit and not just closely.
  EXPECT_EQ(hit->collider->Raycast(c.ray, c.max_distance)->distance, hit->distance);
  std::vector<RaycastHit> own = PhysicsWorld::Of(h.rt()).RaycastAllOn(*hit->object, c.ray, c.max_distance, c.mask);
  ASSERT_FALSE(own.empty());
  EXPECT_EQ(own[0].collider, hit->collider);
  EXPECT_EQ(own[0].distance, hit->distance);
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them to differ,
// so two case names must not become the same once their other characters are replaced.
INSTANTIATE_TEST_SUITE_P(Cases, RayRules, ::testing::ValuesIn(kRayCases), [](const auto& info) {
  std::string n = info.param.name;
  // The cast to unsigned char matters because isalnum is undefined for negative values other than
  // EOF.
  for (char& ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
});

class Raycasts : public testing::EngineTest {
 protected:
  // Asked of the runtime on every call and not kept, so it stays right after Restart.
  PhysicsWorld& world() { return PhysicsWorld::Of(rt()); }
};

// The surfaces are met at 2.5 for "near", 6 for both twins and 8.5 for "far". "behind" lies on the
// ray's line but before its start, so it is not listed.
TEST_F(Raycasts, AllHitsComeByDistanceThenCreationOrder) {
  AddBox(rt(), "far", {0, 0, 9});
  AddBox(rt(), "near", {0, 0, 3});
  AddSphere(rt(), "twin1", {0, 0, 6.5f});  // same distance as twin2: creation order decides
  AddBox(rt(), "twin2", {0, 0, 6.5f}, Vec3(1.0f));
  AddBox(rt(), "behind", {0, 0, -5});
  std::vector<std::string> names;
  for (const RaycastHit& h : world().RaycastAll(kAlongZ)) names.push_back(h.object->GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"near", "twin1", "twin2", "far"}));
  // The nearest cast breaks the same tie the same way.
  Object* twin1 = rt().Find("twin1");
  rt().Find("near")->SetActive(false);
  EXPECT_EQ(world().Raycast(kAlongZ)->object.Get(), twin1);
  // With "near" inactive, a limit of exactly 6 still takes in both twins, so the maximum distance
  // is inclusive, and "far" at 8.5 drops out.
  EXPECT_EQ(world().RaycastAll(kAlongZ, 6.0f).size(), 2u);
}

// The hits on one object are RaycastAll's on it, in its order, whatever else is in the world.
TEST_F(Raycasts, HitsOnOneObjectAreTheWorldsHitsOnIt) {
  // Along the axis this object is met four times: the sphere at 4.5, the box at 5.5, the quad at 6
  // and the second box at 8.5. The disabled box would add a hit at 3.5, and the child one at 0.5.
  Object* own = MakeObject(rt(), "own", {0, 0, 6});
  own->AddComponent<BoxCollider>();
  own->AddComponent<SphereCollider>()->SetRadius(1.5f);  // entered before the box
  auto* quad = own->AddComponent<MeshCollider>();
  quad->SetSharedMesh(Mesh::CreatePrimitive(rt(), PrimitiveType::Quad));
  own->AddComponent<BoxCollider>()->SetCenter({0, 0, 3});  // a second box further on
  auto* off = own->AddComponent<BoxCollider>();
  off->SetCenter({0, 0, -2});
  off->SetEnabled(false);
  AddBox(rt(), "in front", {0, 0, 2});
  AddBox(rt(), "beside", {3, 0, 6});
  Object* child = MakeObject(rt(), "child", {0, 0, 1}, own);  // below it, but not its own
  child->AddComponent<BoxCollider>();
  // At a limit of 5 only the sphere is left. From behind, the quad shows its back and is not hit.
  // The grazing ray runs at exactly the sphere's radius, where no answer is fixed in advance but
  // both queries must give the same one.
  const struct {
    const char* name;
    Ray ray;
    float max_distance;
    unsigned mask;
  } kCases[] = {
      {"along the axis", kAlongZ, kInf, kDefaultMask},
      {"cut short", kAlongZ, 5.0f, kDefaultMask},
      {"from behind", Ray({0, 0, 20}, {0, 0, -1}), kInf, kDefaultMask},
      {"slanted", Ray({-2, 0.3f, 0}, glm::normalize(Vec3(0.35f, 0, 1))), kInf, kDefaultMask},
      {"past the object", Ray({0, 5, 0}, {0, 0, 1}), kInf, kDefaultMask},
      {"grazing the sphere", Ray({1.5f, 0, 0}, {0, 0, 1}), kInf, kDefaultMask},
      {"masked out", kAlongZ, kInf, 0u},
      {"no direction", Ray({0, 0, 0}, {0, 0, 0}), kInf, kDefaultMask},
  };
  // Turns hits into text with the collider's type, distance and texture coordinate, so a mismatch
  // in order or values can be read from the failure.
  auto describe = [](const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (const RaycastHit& h : hits)
      out.push_back(h.collider->Type().Name() + "@" + std::to_string(h.distance) + " uv " +
                    std::to_string(h.texture_coord.x) + "," + std::to_string(h.texture_coord.y));
    return out;
  };
  // The second pass repeats the cases after the object has moved, so an answer kept from the first
  // pass would show.
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& c : kCases) {
      SCOPED_TRACE(std::string(c.name) + (pass ? " (moved)" : ""));
      std::vector<RaycastHit> expected;
      // The expected list is the world's full answer cut down to this object. Nothing is worked
      // out by hand, so the two queries are held to each other.
      for (RaycastHit& h : world().RaycastAll(c.ray, c.max_distance, c.mask))
        if (h.object.Get() == own) expected.push_back(h);
      const std::vector<RaycastHit> got = world().RaycastAllOn(*own, c.ray, c.max_distance, c.mask);
      EXPECT_EQ(describe(got), describe(expected));
      for (const RaycastHit& h : got) EXPECT_EQ(h.object.Get(), own);
    }
    if (pass == 0) {
      // The box along the axis is hit; what moves is seen by the next query.
      ASSERT_GE(world().RaycastAllOn(*own, kAlongZ).size(), 3u);
      own->GetTransform().SetPosition({0.5f, 0, 8});
    }
  }
  // Colliders that left the world with their object have no hits.
  own->SetActive(false);
  EXPECT_TRUE(world().RaycastAllOn(*own, kAlongZ).empty());
}

TEST_F(Raycasts, AQuadReportsTheBarycentricTextureCoordinate) {
  MeshCollider* quad = AddMesh(rt(), "canvas", {1, 2, 10}, PrimitiveType::Quad);
  // The scale turns the ray's offset from the centre, (0.5, -1), into local (0.5 / 2, -1 / 4).
  // Adding 0.5 to each gives the texture coordinate.
  quad->GetTransform().SetLocalScale({2, 4, 1});
  // Local (0.25, -0.25) of the unit quad: uv (0.75, 0.25).
  const Ray ray(Vec3(1 + 0.5f, 2 - 1.0f, 0), Vec3(0, 0, 1));
  std::optional<RaycastHit> hit = world().Raycast(ray);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->texture_coord.x, 0.75f, 1e-5f);
  EXPECT_NEAR(hit->texture_coord.y, 0.25f, 1e-5f);
  EXPECT_NEAR(hit->barycentric.x + hit->barycentric.y + hit->barycentric.z, 1.0f, 1e-5f);
  EXPECT_GE(hit->triangle_index, 0);
  ExpectVec(hit->point, {1.5f, 1, 10});
  ExpectVec(hit->normal, {0, 0, -1});
  // A convex mesh collider reports no texture coordinate.
  quad->SetConvex(true);
  hit = world().Raycast(ray);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->texture_coord, Vec2(0.0f));
  EXPECT_EQ(hit->triangle_index, -1);
}

TEST_F(Raycasts, AMirroredMeshStillFacesOutwards) {
  MeshCollider* cube = AddMesh(rt(), "cube", {0, 0, 5}, PrimitiveType::Box);
  // A negative scale reverses the winding of the triangles. If that were not made up for, the near
  // side would count as a back face and the ray would go on to the far side at 5.5.
  cube->GetTransform().SetLocalScale({-1, 1, 1});
  std::optional<RaycastHit> hit = world().Raycast(kAlongZ);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 4.5f, 1e-5f);
  ExpectVec(hit->normal, {0, 0, -1});
  EXPECT_FALSE(world().Raycast(Ray({0, 0, 5}, {0, 0, 1})));  // from inside
}

TEST_F(Raycasts, ObjectsMovedBySettingTheirPositionAreSeenAtOnce) {
  BoxCollider* box = AddBox(rt(), "box", {0, 0, 5});
  ASSERT_TRUE(world().Raycast(kAlongZ));
  box->GetTransform().SetPosition({0, 10, 5});
  EXPECT_FALSE(world().Raycast(kAlongZ));
  Object* parent = MakeObject(rt(), "parent", {0, 10, 0});
  // Keeping the world position gives the box a local position of (0, 0, 5) under the parent, so
  // moving the parent to z = 2 puts it at 7.
  box->GetObject().SetParent(parent, true);
  parent->GetTransform().SetPosition({0, 0, 2});  // the box follows to (0, 0, 7)
  std::optional<RaycastHit> hit = world().Raycast(kAlongZ);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 6.5f, 1e-4f);
  // The depth is now 3, so the near face is at 7 - 1.5 = 5.5.
  box->SetSize({1, 1, 3});
  EXPECT_NEAR(world().Raycast(kAlongZ)->distance, 5.5f, 1e-4f);
}

// Queries between changes skip their look at the objects when nothing changed anywhere:
// every kind of change, at any level above a collider, must still be seen by the next one.
TEST_F(Raycasts, EveryChangeAboveAColliderIsSeenByTheNextQuery) {
  struct Case {
    const char* name;
    std::function<void(Runtime&, Object* grand, Object* parent, Object* box)> change;
    float distance;  // negative: no hit
  };
  // The box starts at z = 2 + 0 + 5 = 7, the sum of the three local values. Moving grand to 4
  // gives 9 and a hit at 8.5. Turning the parent round gives 2 - 5 = -3, behind the ray. Scaling
  // the parent by 2 doubles both the offset and the box: 2 + 10 - 1 = 11.
  const Case cases[] = {
      {"grandparent moved", [](Runtime&, Object* g, Object*, Object*) { g->GetTransform().SetLocalPosition({0, 0, 4}); }, 8.5f},
      {"grandparent reset", [](Runtime&, Object* g, Object*, Object*) { g->GetTransform().Reset(); }, 4.5f},
      {"parent turned away",
       [](Runtime&, Object*, Object* p, Object*) { p->GetTransform().SetLocalEulerAngles({0, 180, 0}); }, -1.0f},
      {"parent scaled", [](Runtime&, Object*, Object* p, Object*) { p->GetTransform().SetLocalScale(Vec3(2.0f)); }, 11.0f},
      {"box scaled", [](Runtime&, Object*, Object*, Object* b) { b->GetTransform().SetLocalScale(Vec3(3.0f)); }, 5.5f},
      {"box put under another root, local kept",
       [](Runtime& rt, Object*, Object*, Object* b) { b->SetParent(MakeObject(rt, "root", {0, 0, -1}), false); }, 3.5f},
      {"parent put among the roots, local kept",
       [](Runtime&, Object*, Object* p, Object*) { p->SetParent(nullptr, false); }, 4.5f},
      {"box left, then its grandparent destroyed",
       [](Runtime& rt, Object* g, Object*, Object* b) {
         // The box has to leave first, since destroying the grandparent takes what is still below
         // it along.
         b->SetParent(nullptr, false);
         rt.DestroyImmediate(g);
       },
       4.5f},
  };
  for (const Case& c : cases) {
    Restart();
    Object* grand = MakeObject(rt(), "grand", {0, 0, 2});
    Object* parent = MakeObject(rt(), "parent", {0, 0, 2}, grand);
    BoxCollider* box = AddBox(rt(), "box", {0, 0, 7});
    box->GetObject().SetParent(parent, true);
    // The second cast runs with nothing changed since the first, so it takes the path that skips
    // the look at the objects and must give the same answer.
    for (int i = 0; i < 2; ++i) ASSERT_NEAR(world().Raycast(kAlongZ)->distance, 6.5f, 1e-4f) << c.name;
    c.change(rt(), grand, parent, &box->GetObject());
    // Casting twice checks both that the change is seen and that the answer stays right once it
    // has been taken in.
    for (int i = 0; i < 2; ++i) {
      std::optional<RaycastHit> hit = world().Raycast(kAlongZ);
      if (c.distance < 0) {
        EXPECT_FALSE(hit) << c.name;
      } else {
        ASSERT_TRUE(hit) << c.name;
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.name;
      }
    }
  }
}

// The world must follow a collider's present parents. Anything it still held of the old parent
// would point to a destroyed object by the time of the later casts.
TEST_F(Raycasts, CollidersOutliveTheParentsTheyLeft) {
  Object* old_parent = MakeObject(rt(), "old", {0, 0, 0});
  Object* new_parent = MakeObject(rt(), "new", {0, 0, 0});
  BoxCollider* box = AddBox(rt(), "box", {0, 0, 5});
  box->GetObject().SetParent(old_parent, true);
  ASSERT_TRUE(world().Raycast(kAlongZ));
  box->GetObject().SetParent(new_parent, true);
  rt().DestroyImmediate(old_parent);
  // The box keeps its local 5 under the new parent and lands at z = 6, so it is hit at 5.5.
  new_parent->GetTransform().SetPosition({0, 0, 1});
  EXPECT_NEAR(world().Raycast(kAlongZ)->distance, 5.5f, 1e-5f);
  rt().DestroyImmediate(new_parent);  // takes the box with it
  EXPECT_FALSE(world().Raycast(kAlongZ));
}

TEST_F(Raycasts, CollidersAndBodiesOfAKilledRuntimeLeaveTheWorldWithoutTheirHooks) {
  AddBox(rt(), "still", {0, 0, 5});
  BoxCollider* moving = AddBox(rt(), "moving", {0, 0, 7});
  // The scene now holds a static collider and one on a body. The sphere below joins that body as a
  // child, so colliders are taken out in three different situations.
  moving->GetObject().AddComponent<Rigidbody>()->SetUseGravity(false);
  AddSphere(rt(), "child", {0, 0, 9})->GetObject().SetParent(&moving->GetObject(), true);
  Frames(2);
  ASSERT_EQ(world().RaycastAll(kAlongZ).size(), 3u);
  // No disable hook runs: only the destruction hook takes them out of the world before the
  // shutdown frees it, and the world's end would write into any collider still listed (which
  // the sanitizer suite sees).
  rt().Kill();
  EXPECT_TRUE(rt().Roots().empty());
}

TEST_F(Raycasts, CollidersLeavingInNumbersLeaveTheOthersInPlaceAndInOrder) {
  std::vector<BoxCollider*> boxes;  // all at one distance: creation order decides
  for (int i = 0; i < 10; ++i) boxes.push_back(AddBox(rt(), ("b" + std::to_string(i)).c_str(), {0, 0, 5}));
  Object* parent = MakeObject(rt(), "parent", {0, 0, 0});
  boxes[6]->GetObject().SetParent(parent, true);
  ASSERT_EQ(world().RaycastAll(kAlongZ).size(), 10u);
  auto hits = [&] {
    std::string names;
    for (const RaycastHit& h : world().RaycastAll(kAlongZ)) names += (names.empty() ? "" : " ") + h.object->GetName();
    return names;
  };
  // Destroyed, disabled, deactivated, a component alone, and the parent a survivor just left.
  for (int i : {0, 2, 3}) rt().Destroy(&boxes[static_cast<std::size_t>(i)]->GetObject());
  boxes[5]->SetEnabled(false);
  boxes[7]->GetObject().SetActive(false);
  rt().DestroyImmediate(boxes[9]);
  // It leaves before the parent is destroyed, so b6 survives and must still be found where it was.
  boxes[6]->GetObject().SetParent(nullptr, true);
  rt().Destroy(parent);
  Frames(1);
  EXPECT_EQ(hits(), "b1 b4 b6 b8");
  boxes[5]->SetEnabled(true);
  // b5 comes back between b4 and b6: ties go by when a collider was made and not by when it was
  // last enabled.
  EXPECT_EQ(hits(), "b1 b4 b5 b6 b8");
  boxes[4]->GetTransform().SetPosition({0, 0, 3});
  boxes[6]->GetTransform().SetPosition({0, 0, 4});
  // The moved boxes are met at 2.5 and 3.5, and the other three stay tied at 4.5 in creation
  // order.
  EXPECT_EQ(hits(), "b4 b6 b1 b5 b8");
  EXPECT_EQ(world().Raycast(kAlongZ)->object.Get(), &boxes[4]->GetObject());
}

TEST_F(Raycasts, AMeshColliderFollowsItsMesh) {
  MeshCollider* c = AddMesh(rt(), "canvas", {0, 0, 5}, PrimitiveType::Quad);
  ASSERT_TRUE(world().Raycast(kAlongZ));
  // Edited in place: the quad turned round to face +z.
  Mesh* mesh = c->SharedMesh();
  std::vector<int> tris = mesh->Triangles();
  // Swapping two corners in each of the quad's two triangles reverses their winding. The collider
  // still has the same mesh, so it must notice the edit to the contents.
  std::swap(tris[1], tris[2]);
  std::swap(tris[4], tris[5]);
  mesh->SetTriangles(tris);
  EXPECT_FALSE(world().Raycast(kAlongZ));
  // Swapped for another mesh; then a destroyed mesh leaves nothing to hit.
  Mesh* box = Mesh::CreatePrimitive(rt(), PrimitiveType::Box);
  c->SetSharedMesh(box);
  EXPECT_NEAR(world().Raycast(kAlongZ)->distance, 4.5f, 1e-5f);
  // The collider itself lives on and is still enabled. It just has no shape left for the ray to
  // meet.
  rt().DestroyImmediate(box);
  EXPECT_FALSE(world().Raycast(kAlongZ));
}

TEST_F(Raycasts, AMeshColliderTakesItsFiltersMeshAndAHitNamesItsBody) {
  Object* body = MakeObject(rt(), "body", {0, 0, 5});
  body->AddComponent<Rigidbody>();
  Object* part = MakeObject(rt(), "part", {0, 0, 5}, body);
  part->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::CreatePrimitive(rt(), PrimitiveType::Box));
  // No mesh is set on the collider, so it uses the one of the MeshFilter on its object.
  part->AddComponent<MeshCollider>();
  std::optional<RaycastHit> hit = world().Raycast(kAlongZ);
  ASSERT_TRUE(hit);
  // The hit names the object that holds the collider, while the body comes from the parent. The
  // two need not be the same object.
  EXPECT_EQ(hit->object.Get(), part);
  EXPECT_EQ(hit->rigidbody.Get(), body->GetComponent<Rigidbody>());
  EXPECT_EQ(hit->collider->AttachedRigidbody(), body->GetComponent<Rigidbody>());
}

// A step between the changes lets the simulation look the body up first: each change must
// still show in the next hit, of Raycast and RaycastAll alike.
TEST_F(Raycasts, AHitNamesTheBodyItsColliderMovesWithNow) {
  Object* holder = MakeObject(rt(), "holder", {0, 0, 0});
  BoxCollider* part = AddBox(rt(), "part", {0, 0, 5});
  part->GetObject().SetParent(holder, true);
  // Returns the body named by the nearest hit, or null if there is none, after checking that both
  // casts agree. It expects exactly one collider on the axis.
  auto hit_body = [&] {
    std::optional<RaycastHit> hit = world().Raycast(kAlongZ);
    std::vector<RaycastHit> all = world().RaycastAll(kAlongZ);
    EXPECT_TRUE(hit && all.size() == 1u);
    Rigidbody* body = hit ? hit->rigidbody.Get() : nullptr;
    EXPECT_EQ(all.empty() ? nullptr : all[0].rigidbody.Get(), body);
    return body;
  };
  // Without gravity the part stays on the ray during the frames between the checks.
  auto still_body = [](Object* o) {
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    return rb;
  };
  Frames(1, 0.02f);
  EXPECT_EQ(hit_body(), nullptr);
  Rigidbody* held = still_body(holder);
  EXPECT_EQ(hit_body(), held);  // a body joined above
  Frames(1, 0.02f);
  part->GetObject().SetParent(nullptr, true);
  EXPECT_EQ(hit_body(), nullptr);  // the collider's object left it
  Frames(1, 0.02f);
  // The collider has not moved in the world. Only its place in the hierarchy has changed, and with
  // it the body it belongs to.
  part->GetObject().SetParent(holder, true);
  EXPECT_EQ(hit_body(), held);  // and came back
  Frames(1, 0.02f);
  held->SetEnabled(false);
  EXPECT_EQ(hit_body(), nullptr);  // the body left
  held->SetEnabled(true);
  Frames(1, 0.02f);
  // The part now has a body on its own object and one above it on the holder, and its own is the
  // one to be named.
  Rigidbody* own = still_body(&part->GetObject());
  EXPECT_EQ(hit_body(), own);  // the nearest body counts
}

// Without a mesh a mesh collider has nothing to place, wherever it goes: once it has one
// again it is where its object went, and moves with the body it went under.
TEST_F(Raycasts, AMeshColliderGivenAMeshAgainIsWhereItsObjectWentMeanwhile) {
  Object* holder = MakeObject(rt(), "holder", {0, 0, 0});
  holder->AddComponent<Rigidbody>()->SetUseGravity(false);
  Object* first = MakeObject(rt(), "first", {20, 0, 0});
  MeshCollider* c = AddMesh(rt(), "part", {20, 0, 0}, PrimitiveType::Box);
  c->GetObject().SetParent(first, true);
  Mesh* mesh = c->SharedMesh();
  Frames(1, 0.02f);
  // From here on the collider has no shape. The change of parent, the move and the loss of its old
  // parent all happen while the world has nothing to place for it.
  c->SetSharedMesh(nullptr);
  Frames(1, 0.02f);
  c->GetObject().SetParent(holder, true);
  c->GetTransform().SetPosition({0, 0, 5});
  rt().DestroyImmediate(first);  // the parent it had when it last had a mesh
  Frames(1, 0.02f);
  EXPECT_FALSE(world().Raycast(kAlongZ));
  // The mesh itself was never destroyed, so the kept pointer can be set again. The collider must
  // now turn up at its object's present place, with the near face at 4.5, and on the holder's
  // body.
  c->SetSharedMesh(mesh);
  std::optional<RaycastHit> hit = world().Raycast(kAlongZ);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 4.5f, 1e-5f);
  EXPECT_EQ(hit->rigidbody.Get(), holder->GetComponent<Rigidbody>());
}

// Runs what it is given from its destruction hook.
class DestroyHook : public Component {
  ENG_COMPONENT(DestroyHook, Component)
 public:
  // Called without a check, so it must be set before the object is destroyed: calling an empty
  // std::function throws.
  std::function<void()> run;

 protected:
  void OnDestroy() override { run(); }
};

// A mesh destroyed at once inside a teardown is gone for the casts that follow in it, although
// it is freed only as the teardown ends.
TEST_F(Raycasts, AMeshDestroyedDuringATeardownIsGoneForTheCastsAfterIt) {
  // The component type is local to this test, so it is registered before an object can carry it.
  rt().Types().Add<DestroyHook>();
  MeshCollider* c = AddMesh(rt(), "part", {0, 0, 5}, PrimitiveType::Box);
  Frames(1, 0.02f);
  ASSERT_TRUE(world().Raycast(kAlongZ));
  std::optional<RaycastHit> hit;
  bool cast = false;
  Object* doomed = rt().CreateObject("doomed");
  // The mesh pointer is copied into the lambda, and the rest is captured by reference. The locals
  // outlive the hook, as it runs inside the DestroyImmediate call below.
  doomed->AddComponent<DestroyHook>()->run = [&, mesh = c->SharedMesh()] {
    rt().DestroyImmediate(mesh);
    hit = world().Raycast(kAlongZ);
    cast = true;
  };
  rt().DestroyImmediate(doomed);
  // Without this, a hook that never ran would leave `hit` empty and the next check would pass for
  // the wrong reason.
  ASSERT_TRUE(cast);
  EXPECT_FALSE(hit) << "the collider still had its destroyed mesh";
  EXPECT_FALSE(world().Raycast(kAlongZ));
}

TEST_F(Raycasts, OverlapSphereListsCollidersByDistanceThenCreationOrder) {
  AddBox(rt(), "box", {3, 0, 0});             // surface 2.5 away
  AddSphere(rt(), "ball", {0, 2, 0}, 0.5f);   // surface 1.5 away
  AddSphere(rt(), "around", {0, 0, 0}, 0.2f);  // holds the centre: 0
  AddBox(rt(), "far", {10, 0, 0});
  AddBox(rt(), "tied", {-3, 0, 0});  // as far as "box", made later
  // Its surface is only 0.5 away, so it would come second in the list. The mask without bit 7
  // keeps it out.
  AddBox(rt(), "masked", {0, -1, 0})->GetObject().SetLayer(7);
  AddMesh(rt(), "quad", {0, 0, 2.8f}, PrimitiveType::Quad);  // its plane 2.8 away, both sides count
  std::vector<std::string> names;
  for (Collider* c : world().OverlapSphere({0, 0, 0}, 3.0f, ~(1u << 7))) names.push_back(c->GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"around", "ball", "box", "tied", "quad"}));
  // With the default mask the box on layer 7 counts too, which makes six. "far" is 9.5 away and
  // stays out of both lists.
  EXPECT_EQ(world().OverlapSphere({0, 0, 0}, 3.0f).size(), 6u);
  // A negative radius finds nothing, not even "around", which holds the centre and so has distance
  // 0.
  EXPECT_TRUE(world().OverlapSphere({0, 0, 0}, -1.0f).empty());
}

}  // namespace
}  // namespace eng
