/*
 * Builds one object per call, puts it at a world position, gives it one collider and returns that
 * collider, from which a test reaches the object through GetObject. The shape is set after the
 * collider is added, so these builders also use the path that updates an existing collider.
 */
#pragma once
// Small scene builders for the physics tests.

#include <gtest/gtest.h>

#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh.h"

namespace eng::testing {

// The position is set after the parent is given and is in world space: a child made at (0, 0, 2)
// under a parent at (0, 0, 2) has local position zero.
inline Object* MakeObject(Runtime& rt, const char* name, Vec3 position, Object* parent = nullptr) {
  Object* o = rt.CreateObject(name, parent);
  o->GetTransform().SetPosition(position);
  return o;
}

inline BoxCollider* AddBox(Runtime& rt, const char* name, Vec3 position, Vec3 size = Vec3(1.0f)) {
  auto* c = MakeObject(rt, name, position)->AddComponent<BoxCollider>();
  c->SetSize(size);
  return c;
}

inline SphereCollider* AddSphere(Runtime& rt, const char* name, Vec3 position, float radius = 0.5f) {
  auto* c = MakeObject(rt, name, position)->AddComponent<SphereCollider>();
  c->SetRadius(radius);
  return c;
}

inline MeshCollider* AddMesh(Runtime& rt, const char* name, Vec3 position, PrimitiveType type, bool convex = false) {
  auto* c = MakeObject(rt, name, position)->AddComponent<MeshCollider>();
  c->SetSharedMesh(Mesh::CreatePrimitive(rt, type));
  c->SetConvex(convex);
  return c;
}

inline void ExpectVec(Vec3 actual, Vec3 expected, float eps = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

}  // namespace eng::testing
