// Named object pools: copies made through the cloner seam, spawned counts, despawn and
// reuse, and the errors for unknown templates and foreign instances.

#include <gtest/gtest.h>

#include "engine/fx/fx_system.h"
#include "engine/fx/object_pool.h"
#include "engine/testing/engine_test.h"

namespace eng {
namespace {

// Runs one ObjectPool against a cloner written in the fixture, so each copy is counted and no real
// cloning is needed. SetUp registers an inactive template and a cloner that makes an empty object
// with the template's name plus "(Clone)" and the same active flag. A spawn then either goes
// through that cloner or takes back a despawned copy, and the tests read the outcome from counts,
// parents and log text. The cloner has to be set before the first spawn, because the runtime in
// these tests offers no other unless a test sets one.
class PoolTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    original = rt().CreateObject("ParamoveEntity");
    original->SetActive(false);  // a template stands inactive
    pool = rt().CreateObject("Pools")->AddComponent<ObjectPool>();
    pool->SetPoolName("FireworkPool");
    pool->AddTemplate(original);
    pool->SetCloner([this](Object& from, Object* parent) {
      ++copies;
      Object* copy = rt().CreateObject(from.GetName() + "(Clone)", parent);
      copy->SetActive(from.ActiveSelf());
      return copy;
    });
  }
  Object* original = nullptr;
  ObjectPool* pool = nullptr;
  int copies = 0;
};

TEST_F(PoolTest, SpawnCopiesDespawnDeactivatesAndTheNextSpawnReuses) {
  Object* a = pool->Spawn("ParamoveEntity");
  Object* b = pool->Spawn("ParamoveEntity", Vec3(1, 2, 3), Quat(1, 0, 0, 0));
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->GetName(), "ParamoveEntity(Clone)");
  // The copy arrives inactive, since the cloner carries over the template's flag, so Spawn itself
  // has to switch it on.
  EXPECT_TRUE(a->ActiveInHierarchy());
  EXPECT_EQ(a->Parent(), &pool->GetObject());
  EXPECT_EQ(b->GetTransform().Position(), Vec3(1, 2, 3));
  EXPECT_EQ(pool->SpawnedCount(), 2);
  EXPECT_TRUE(pool->IsSpawned(a));

  EXPECT_TRUE(pool->Despawn(a));
  EXPECT_FALSE(a->ActiveSelf());
  EXPECT_FALSE(pool->IsSpawned(a));
  EXPECT_EQ(pool->SpawnedCount(), 1);
  EXPECT_EQ(pool->DespawnedCount(), 1);

  // One copy is waiting in the pool, so it is handed out before the cloner is asked, and copies
  // stays at 2 after three spawns.
  EXPECT_EQ(pool->Spawn("ParamoveEntity"), a);
  EXPECT_TRUE(a->ActiveSelf());
  EXPECT_EQ(copies, 2);
  EXPECT_EQ(pool->SpawnedCount(), 2);
}

TEST_F(PoolTest, ADespawnedInstanceGoesBackUnderThePool) {
  Object* a = pool->Spawn("ParamoveEntity");
  Object* elsewhere = rt().CreateObject("Sky");
  a->SetParent(elsewhere);
  pool->Despawn(a);
  EXPECT_EQ(a->Parent(), &pool->GetObject());
}

TEST_F(PoolTest, ForeignOrReturnedInstancesCannotBeDespawned) {
  Object* a = pool->Spawn("ParamoveEntity");
  EXPECT_TRUE(pool->Despawn(a));
  // The first return took the instance out of the spawned set, so a repeat is refused and cannot
  // put it into the pool twice.
  EXPECT_FALSE(pool->Despawn(a));
  EXPECT_FALSE(pool->Despawn(rt().CreateObject("stranger")));
  EXPECT_FALSE(pool->Despawn(nullptr));
  EXPECT_TRUE(log().Contains(LogLevel::Warning, "ObjectPool FireworkPool: ParamoveEntity(Clone) is not a spawned instance"));
  EXPECT_TRUE(log().Contains(LogLevel::Warning, "ObjectPool FireworkPool: stranger is not a spawned instance"));
}

TEST_F(PoolTest, DestroyedInstancesLeaveTheCount) {
  Object* a = pool->Spawn("ParamoveEntity");
  pool->Spawn("ParamoveEntity");
  // Destroy only marks the object until the frame runs, and the count leaves it out in both
  // states: two spawned minus one marked is 1 before and after the frame.
  rt().Destroy(a);
  EXPECT_EQ(pool->SpawnedCount(), 1);  // from the moment it is marked
  Frames(1);
  EXPECT_EQ(pool->SpawnedCount(), 1);
  EXPECT_NE(pool->Spawn("ParamoveEntity"), nullptr);
  EXPECT_EQ(pool->SpawnedCount(), 2);
}

TEST_F(PoolTest, PoolsAreFoundByName) {
  EXPECT_EQ(ObjectPool::Find(rt(), "FireworkPool"), pool);
  // The lookup by name also has to reach a pool whose object is inactive.
  pool->GetObject().SetActive(false);
  EXPECT_EQ(ObjectPool::Find(rt(), "FireworkPool"), pool);
  EXPECT_EQ(ObjectPool::Find(rt(), "Other"), nullptr);
}

TEST_F(PoolTest, SpawnFailuresNameThePoolAndTheTemplate) {
  EXPECT_EQ(pool->Spawn("Rocket"), nullptr);
  EXPECT_TRUE(log().Contains(LogLevel::Error, "ObjectPool FireworkPool: no template \"Rocket\""));

  pool->SetCloner([](Object&, Object*) -> Object* { return nullptr; });
  EXPECT_EQ(pool->Spawn("ParamoveEntity"), nullptr);
  EXPECT_TRUE(log().Contains(LogLevel::Error, "ObjectPool FireworkPool: the copy of \"ParamoveEntity\" failed"));

  // Clearing the pool's own cloner makes it fall back to the one in FxSystem, and none is set
  // there in this test.
  pool->SetCloner(nullptr);
  EXPECT_EQ(pool->Spawn("ParamoveEntity"), nullptr);
  EXPECT_TRUE(log().Contains(LogLevel::Error, "ObjectPool FireworkPool: no way to copy templates (no cloner)"));

  // The cloner is still null at this point, yet the lost template must be reported, so that check
  // cannot depend on having a cloner.
  rt().DestroyImmediate(original);
  EXPECT_EQ(pool->Spawn("ParamoveEntity"), nullptr);
  EXPECT_TRUE(log().Contains(LogLevel::Error, "ObjectPool FireworkPool: the template \"ParamoveEntity\" is gone"));
  EXPECT_EQ(pool->SpawnedCount(), 0);
}

TEST_F(PoolTest, WithoutItsOwnClonerAPoolUsesTheRuntimes) {
  pool->SetCloner(nullptr);
  FxSystem::Of(rt()).SetCloner([this](Object& from, Object* parent) {
    return rt().CreateObject(from.GetName() + " copy", parent);
  });
  Object* copy = pool->Spawn("ParamoveEntity");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetName(), "ParamoveEntity copy");
}

TEST_F(PoolTest, TemplatesCanBeRegisteredUnderAnotherName) {
  // The second argument becomes the lookup key, and its case matters. The copy is still named
  // after the source object, hence "heart(Clone)".
  pool->AddTemplate(rt().CreateObject("heart"), "Heart");
  EXPECT_TRUE(pool->HasTemplate("Heart"));
  EXPECT_FALSE(pool->HasTemplate("heart"));
  EXPECT_EQ(pool->Spawn("Heart")->GetName(), "heart(Clone)");
}

}  // namespace
}  // namespace eng
