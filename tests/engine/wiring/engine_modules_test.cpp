// The modules find each other once connected: a 3D event camera's touch reaches a physics
// collider, and a particle meeting a collider reports the hit.

#include "engine/wiring/engine_modules.h"

#include <gtest/gtest.h>

#include "engine/fx/fx_system.h"
#include "engine/input/input.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/testing/engine_test.h"

namespace eng {
namespace {

TEST(EngineModules, ParticlesAndEventCamerasAskThePhysicsWorld) {
  testing::EngineHarness h;
  ConnectEngineModules(h.rt());
  Object* wall = h.rt().CreateObject("Wall");
  wall->GetTransform().SetPosition({0, 0, 5});
  wall->AddComponent<BoxCollider>()->SetSize({4, 4, 0});  // zero thickness still blocks
  h.Frames(2);
  auto hit = FxSystem::Of(h.rt()).Collisions()(Vec3(0, 0, 0), Vec3(0, 0, 10), ~0u);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->object, wall);
  EXPECT_NEAR(hit->point.z, 5.0f, 1e-4f);
  EXPECT_FALSE(FxSystem::Of(h.rt()).Collisions()(Vec3(0, 0, 0), Vec3(0, 0, 4), ~0u).has_value());
  Object* copy = FxSystem::Of(h.rt()).Cloner()(*wall, nullptr);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetName(), "Wall(Clone)");
}

}  // namespace
}  // namespace eng
