#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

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

}  // namespace
}  // namespace eng
