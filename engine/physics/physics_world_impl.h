#pragma once
// The physics world's records of colliders and bodies and its Bullet objects (internal to
// engine/physics).

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

class btDbvtBroadphase;

namespace eng::detail {

struct BodySlot;
struct ColliderSlot;

// What a Bullet collision object stands for.
struct SimTag {
  ColliderSlot* single = nullptr;  // a collider on its own (static, or a trigger)
  BodySlot* body = nullptr;        // the body it moves with; its compound when `single` is none
};

// One level of an object's parent chain as it was when a collider was placed: the object
// is as it was while its transform's change stamp is the same (a new parent changes it too).
struct ChainLink {
  const Object* object;
  const Object* parent;
  std::uint64_t stamp;
};

// An object some collider's placement depends on (its own or an ancestor), once for all
// the colliders below it.
struct Watch {
  ChainLink seen;  // as it was when its colliders were last placed
  int up;          // the watch of its parent; -1 at the root
};

enum class SimRole { None, Alone, InBody };

struct ColliderSlot {
  Collider* collider = nullptr;
  PhysicsWorld::Impl* owner = nullptr;
  int order = 0;         // creation order
  std::size_t index = 0;  // its place in the world's list of colliders
  bool reads_source = false;  // its shape comes from elsewhere (a mesh), polled at refreshes
  // --- placement (queries and simulation) ---
  std::vector<ChainLink> chain;
  unsigned shape_version = 0;
  Vec3 scale{1.0f};
  bool placed = false;            // has geometry to take part with
  bool nothing_to_place = false;  // whatever its placement, until its shape changes (PrepareShape)
  bool geometry_changed = true;   // since the simulation last made its shape
  bool parents_changed = true;    // since the body it moves with was last looked up
  // Placed again (moved, reshaped or under other parents) since the sync last looked at it.
  // The sync looks only at such colliders unless the world's membership, a shape setter or a
  // body's kinematic flag changed: the others' frames and roles stay as they are.
  bool unsynced = true;
  btDbvtNode* leaf = nullptr;
  // --- simulation ---
  BodySlot* body = nullptr;  // the body it moves with, when that body takes part
  SimRole role = SimRole::None;
  BodySlot* role_body = nullptr;
  int group = 0;
  SimShape shape;
  bool shape_on_moving_body = false;
  std::unique_ptr<btCollisionObject> object;  // when alone
  SimTag tag;
};

struct BodySlot {
  Rigidbody* body = nullptr;  // none once the body left, until the next sync frees the slot
  bool rebuild = true;
  std::unique_ptr<btRigidBody> rb;
  std::unique_ptr<btCollisionShape> shape;  // a compound of the children, or empty
  std::vector<ColliderSlot*> children;      // compound child i is children[i]
  Vec3 com{0.0f};                           // local, as used by the simulation
  Vec3 inertia{1.0f};
  Placement placement;
  SimTag tag;
  bool kinematic = false;  // its kinematic flag as the sync last saw it
  bool Kinematic() const { return body->IsKinematic(); }
};

// What the simulation's helpers read of colliders and bodies beyond their public face.
struct PhysicsAccess {
  static btTransform ShapeFrame(const Collider& c) {
    Vec3 p;
    Quat q;
    c.SimFrame(p, q);
    return ToBt(p, q);
  }
  static SimShape MakeSimShape(const Collider& c, bool on_moving_body) { return c.MakeSimShape(on_moving_body); }
  // The body's own centre of mass, when the game set one.
  static const Vec3* CustomCenterOfMass(const Rigidbody& r) { return r.custom_com_ ? &r.com_ : nullptr; }
};

// Bullet's world with a hook between finding the contacts and solving them, and a removal of
// rigid bodies that does not search: each body keeps its place in Bullet's list of moving
// bodies (its user index 3). A static collider's user index 2 is the update revision of its
// frame when its box was last derived.
class HookedWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::addRigidBody;
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  std::function<void()> before_solve;
  void solveConstraints(btContactSolverInfo& info) override {
    if (before_solve) before_solve();
    btDiscreteDynamicsWorld::solveConstraints(info);
  }
  void addRigidBody(btRigidBody* body, int group, int mask) override;
  void removeRigidBody(btRigidBody* body) override;
  // An object that joins (again) has a new proxy, whose box Bullet derives at the next pass.
  void addCollisionObject(btCollisionObject* object, int group = btBroadphaseProxy::StaticFilter,
                          int mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter) override;
  // Bullet's own pass, except that a static collider whose frame was not set since its box
  // was derived hands the broadphase that box again instead of deriving it anew; when the
  // broadphase is Bullet's tree pair and that box lies in the proxy's leaf (known from the
  // last pass while nothing set its box), what its call would do (count the update, list the
  // proxy in the current stage) is done in place.
  void updateAabbs() override;

 private:
  // The broadphase as Bullet's tree pair (or none), cast again only if the broadphase changes.
  const btBroadphaseInterface* cast_from_ = nullptr;
  btDbvtBroadphase* dbvt_ = nullptr;
  // Per collision object, by its place in the world's list (one int each, resized to the
  // list every pass): the proxy (by its unique id, -1 for none) whose leaf this pass saw
  // holding its box, with no box set by the pass since. Only the broadphase's setAabb moves
  // a dynamic-set leaf, and it leaves the leaf around the box it sets; a proxy that changed
  // sets is seen by its stage, and an object moved to another place in the list meets
  // another's id, so it is looked at again.
  std::vector<int> inside_;
};

// Keeps colliders of one body apart and applies the static / kinematic / dynamic groups.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

// Bullet groups: dynamic bodies meet everything, kinematic ones everything, static
// colliders everything but other static ones.
inline constexpr int kGroupDynamic = btBroadphaseProxy::DefaultFilter;
inline constexpr int kGroupStatic = btBroadphaseProxy::StaticFilter;
inline constexpr int kGroupKinematic = btBroadphaseProxy::KinematicFilter;
inline int MaskOf(int group) { return group == kGroupStatic ? (kGroupDynamic | kGroupKinematic) : -1; }

}  // namespace eng::detail

namespace eng {

struct PhysicsWorld::Impl {
  Impl();
  ~Impl();
  // Bullet's default pools hold 4,096 contact manifolds and pair algorithms, cleared at
  // construction: several megabytes written for every world, while a scene of this game has
  // a few dozen colliders. Past the pools Bullet allocates from the heap, so a small pool
  // limits nothing.
  static btDefaultCollisionConstructionInfo ConstructionInfo() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
  }

  btDefaultCollisionConfiguration config{ConstructionInfo()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  detail::PairFilter filter;
  detail::HookedWorld world{&dispatcher, &broadphase, &solver, &config};

  btDbvt tree;  // colliders' world boxes, for queries
  // A leaf joined, moved or left since the tree was last optimized: a tree that stays as it
  // is needs no more passes (queries read the same colliders, whatever its shape).
  bool tree_changed = false;
  // The objects the colliders' placements depend on, parents before children, so that a
  // query's check that nothing moved costs one pass over the distinct objects.
  std::vector<detail::Watch> watches;
  std::vector<int> watch_of;  // per collider (as `colliders`): the watch of its object
  bool watches_dirty = true;
  bool shapes_stale = false;  // some collider's shape setters ran
  bool sim_dirty = true;      // colliders or bodies joined, left or changed shape since the last sync
  // The count of transform changes when the watches last matched every object: while it
  // holds, no watched object can have moved.
  std::uint64_t watched_changes = ~std::uint64_t{0};
  std::vector<std::uint8_t> moved;  // per watch, and one above the roots (see RefreshPlacements); scratch
  struct WatchIndexSlot {
    const Object* object = nullptr;
    int watch = -1;
  };
  // Every object of the watches, by address (see BuildWatches); it matches the chains while
  // `watches_dirty` is false.
  std::vector<WatchIndexSlot> watch_index;
  // The object's slot, or the empty one it would take.
  WatchIndexSlot& IndexSlot(const Object* o);
  std::vector<detail::ColliderSlot*> sourced;  // colliders whose shape comes from a mesh
  std::uint64_t mesh_changes = ~std::uint64_t{0};  // Mesh::Changes() when `sourced` was last asked
  std::vector<detail::ColliderSlot*> stale;
  btAlignedObjectArray<const btDbvtNode*> stack;

  // In the order they joined. A collider that leaves leaves a hole (null), squeezed out by
  // the next placement pass, so leaving costs O(1); only the frame's own passes over the
  // list (which squeeze first) may skip the null check.
  std::vector<std::unique_ptr<detail::ColliderSlot>> colliders;
  std::size_t collider_holes = 0;
  // Objects destroyed since the last placement pass: chains that still name one are taken
  // afresh by that pass, so a destruction costs O(1) and the pass one look at each chain.
  std::vector<const Object*> gone_objects;
  // In the order they joined, with those that left since the last sync (their `body` none).
  std::vector<std::unique_ptr<detail::BodySlot>> bodies;
  std::size_t gone_bodies = 0;
  std::vector<SpringJoint*> joints;
  // Every collider and body in the world, by the entity it is: a destroyed entity is looked
  // up here instead of being tried against each kind in turn.
  enum class Member { Collider, Body };
  std::unordered_map<const Entity*, Member> members;
  std::set<std::pair<int, int>> ignored;  // by instance id, both ways round
  bool bodies_changed = true;             // a body joined or left: look the bodies up again
  std::vector<detail::ContactPair> touching;    // found by the step
  ContactTracker contacts;

  bool Ignored(int a, int b) const { return ignored.count(std::pair<int, int>(a, b)) != 0; }
  void Unplace(detail::ColliderSlot& s);
  // Drops the holes of colliders that left and forgets chains through destroyed objects.
  void Tidy();
  void LeaveSimulation(detail::ColliderSlot& s);
  void DropBody(detail::BodySlot& b);
  // Takes the slots of bodies that left out of `bodies`, keeping the others' order; the
  // caller frees them once no collider names them.
  std::vector<std::unique_ptr<detail::BodySlot>> TakeGoneBodies();
  void BuildWatches();
};

}  // namespace eng
