#include <gtest/gtest.h>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/physics_world_impl.h"

namespace eng {
namespace {

// A Bullet world of either kind with `count` moving spheres, numbered by their user index.
template <class World>
struct WorldOf {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  World world{&dispatcher, &broadphase, &solver, &config};
  btSphereShape shape{0.5f};
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  explicit WorldOf(int count) {
    for (int i = 0; i < count; ++i) Add();
  }
  ~WorldOf() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
  // Every third body is kinematic, which Bullet keeps out of its list of moving bodies.
  void Add() {
    const bool kinematic = bodies.size() % 3 == 2;
    bodies.push_back(std::make_unique<btRigidBody>(kinematic ? 0.0f : 1.0f, nullptr, &shape, btVector3(1, 1, 1)));
    if (kinematic) bodies.back()->setCollisionFlags(bodies.back()->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    bodies.back()->setUserIndex(static_cast<int>(bodies.size()) - 1);
    // The first body goes in by the overload without groups, which keeps no place.
    if (bodies.size() == 1)
      world.addRigidBody(bodies.back().get());
    else
      world.addRigidBody(bodies.back().get(), 1, -1);
  }
  // Whether every body that keeps its place (all but the first) keeps it right, so that
  // removing it needs no search.
  bool PlacesKept() {
    auto& list = world.getNonStaticRigidBodies();
    for (int i = 0; i < list.size(); ++i)
      if (list[i]->getUserIndex() != 0 && list[i]->getUserIndex3() != i) return false;
    return true;
  }
  // The moving bodies in the solver's order, then every collision object in the world's.
  std::vector<int> Order() {
    std::vector<int> order;
    auto& list = world.getNonStaticRigidBodies();
    for (int i = 0; i < list.size(); ++i) order.push_back(list[i]->getUserIndex());
    order.push_back(-1);
    auto& all = world.getCollisionObjectArray();
    for (int i = 0; i < all.size(); ++i) order.push_back(all[i]->getUserIndex());
    return order;
  }
};

TEST(HookedWorld, RemovingBodiesLeavesThemInBulletsOwnOrder) {
  const std::vector<std::vector<int>> removals = {
      {1}, {5}, {3}, {0}, {1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}, {3, 1, 5, 0, 4}, {2, 2, 4},
  };
  for (const auto& removed : removals) {
    std::string name;
    for (int i : removed) name += std::to_string(i) + " ";
    WorldOf<btDiscreteDynamicsWorld> bullet(6);
    WorldOf<detail::HookedWorld> hooked(6);
    for (int i : removed) {
      bullet.world.removeRigidBody(bullet.bodies[i].get());
      hooked.world.removeRigidBody(hooked.bodies[i].get());
      ASSERT_EQ(hooked.Order(), bullet.Order()) << "removing " << name;
      EXPECT_TRUE(hooked.PlacesKept()) << "removing " << name;
    }
    // Bodies added and removed afterwards keep their places right too.
    bullet.Add(), hooked.Add();
    const int first = bullet.world.getNonStaticRigidBodies()[0]->getUserIndex();
    bullet.world.removeRigidBody(bullet.bodies[first].get());
    hooked.world.removeRigidBody(hooked.bodies[first].get());
    bullet.world.removeRigidBody(bullet.bodies[6].get());
    hooked.world.removeRigidBody(hooked.bodies[6].get());
    EXPECT_EQ(hooked.Order(), bullet.Order()) << "after removing " << name;
    EXPECT_TRUE(hooked.PlacesKept()) << "after removing " << name;
  }
}

// Balls falling onto static boxes, some of which the test moves or sets again in place. With
// `sleepy`, only active objects have their boxes updated and tile 5 sleeps for a while: its
// proxy goes over to the broadphase's fixed tree and comes back when it wakes.
template <class World>
struct FloorOf {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  World world{&dispatcher, &broadphase, &solver, &config};
  btSphereShape ball{0.5f};
  btBoxShape tile{btVector3(1.0f, 0.25f, 1.0f)};
  std::vector<std::unique_ptr<btRigidBody>> balls;
  std::vector<std::unique_ptr<btCollisionObject>> tiles;

  bool sleepy;

  explicit FloorOf(bool sleepy_tiles) : sleepy(sleepy_tiles) {
    world.setGravity(btVector3(0, -10, 0));
    world.setForceUpdateAllAabbs(!sleepy);
    for (int i = 0; i < 6; ++i) {
      tiles.push_back(std::make_unique<btCollisionObject>());
      tiles.back()->setCollisionShape(&tile);
      tiles.back()->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
      tiles.back()->setWorldTransform(btTransform(btQuaternion(0, 0, 0, 1), btVector3(2.1f * (i % 3), -1.0f * (i / 3), 0)));
      world.addCollisionObject(tiles.back().get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
    for (int i = 0; i < 5; ++i) {
      balls.push_back(std::make_unique<btRigidBody>(1.0f, nullptr, &ball, btVector3(0.1f, 0.1f, 0.1f)));
      balls.back()->setWorldTransform(btTransform(btQuaternion(0, 0, 0, 1), btVector3(1.1f * i, 2.0f + 0.7f * i, 0.1f * i)));
      balls.back()->setActivationState(DISABLE_DEACTIVATION);
      world.addRigidBody(balls.back().get());
    }
  }
  ~FloorOf() {
    for (auto& b : balls) world.removeRigidBody(b.get());
    for (auto& t : tiles) world.removeCollisionObject(t.get());
  }
  void Step(int step) {
    // Tile 1 slides every tenth step, tile 4 is set again where it is every step, tile 2
    // drops out from under the balls once, tile 0 leaves the world for a while (the last
    // object takes its place in the world's list) and comes back with a new proxy.
    if (step == 70) world.removeCollisionObject(tiles[0].get());
    if (step == 80)
      world.addCollisionObject(tiles[0].get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    if (step % 10 == 5) tiles[1]->getWorldTransform().getOrigin() += btVector3(0.05f, 0.02f, 0);
    if (step % 10 == 5) tiles[1]->setWorldTransform(tiles[1]->getWorldTransform());
    tiles[4]->setWorldTransform(btTransform(tiles[4]->getWorldTransform()));
    if (step == 60) tiles[2]->setWorldTransform(btTransform(btQuaternion(0, 0, 0, 1), btVector3(4.2f, -9.0f, 0)));
    if (sleepy && step == 20) tiles[5]->setActivationState(ISLAND_SLEEPING);
    if (sleepy && step == 40) tiles[5]->setActivationState(ACTIVE_TAG);
    world.stepSimulation(1.0f / 60.0f, 0);
  }
  // Every ball's frame bit for bit, then the broadphase's pairs, the contacts in order, and
  // the broadphase's own records: its update counts and which proxies each stage lists.
  std::vector<std::uint32_t> State() {
    std::vector<std::uint32_t> out;
    auto bits = [&](btScalar f) { out.push_back(std::bit_cast<std::uint32_t>(f)); };
    for (auto& b : balls) {
      const btTransform& t = b->getWorldTransform();
      for (int i = 0; i < 3; ++i) {
        bits(t.getOrigin()[i]);
        for (int j = 0; j < 3; ++j) bits(t.getBasis()[i][j]);
        bits(b->getLinearVelocity()[i]);
      }
    }
    const btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      out.push_back(static_cast<std::uint32_t>(pairs[i].m_pProxy0->m_uniqueId));
      out.push_back(static_cast<std::uint32_t>(pairs[i].m_pProxy1->m_uniqueId));
    }
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
      const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      out.push_back(static_cast<std::uint32_t>(m->getNumContacts()));
      for (int k = 0; k < m->getNumContacts(); ++k) bits(m->getContactPoint(k).getDistance());
    }
    out.push_back(broadphase.m_updates_call);
    out.push_back(broadphase.m_updates_done);
    out.push_back(static_cast<std::uint32_t>(broadphase.m_stageCurrent));
    for (const btDbvtProxy* stage : broadphase.m_stageRoots) {
      for (const btDbvtProxy* p = stage; p; p = p->links[1]) out.push_back(static_cast<std::uint32_t>(p->m_uniqueId));
      out.push_back(~0u);
    }
    return out;
  }
};

TEST(HookedWorld, StaticBoxesKeptAcrossStepsLeaveTheSimulationAsBulletsOwn) {
  for (const bool sleepy : {false, true}) {
    FloorOf<btDiscreteDynamicsWorld> bullet(sleepy);
    FloorOf<detail::HookedWorld> hooked(sleepy);
    bool touched = false, fixed = false;
    for (int step = 0; step < 150; ++step) {
      bullet.Step(step);
      hooked.Step(step);
      ASSERT_EQ(hooked.State(), bullet.State()) << "step " << step << (sleepy ? " with a sleeping tile" : "");
      touched |= bullet.dispatcher.getNumManifolds() > 0 && bullet.dispatcher.getManifoldByIndexInternal(0)->getNumContacts() > 0;
      fixed |= bullet.broadphase.m_sets[btDbvtBroadphase::FIXED_SET].m_leaves > 0;
    }
    EXPECT_TRUE(touched);      // the balls did land
    EXPECT_EQ(fixed, sleepy);     // the sleeping tile went over to the fixed tree
  }
}

}  // namespace
}  // namespace eng
