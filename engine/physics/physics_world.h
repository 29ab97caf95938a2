#pragma once
// The physics of one runtime (a service: PhysicsWorld::Of(rt)): colliders, rigid bodies,
// spring joints, ray casts, overlaps and collision messages. Bullet simulates the bodies
// and finds the contacts; ray casts and overlaps are our own exact tests on the same
// collider shapes, culled by a Bullet bounding-volume tree.
//
// Ray casts: a ray hits a collider where it first enters it, within the maximum
// distance, on a layer in the mask (the default mask is every layer but the
// ignore-ray-cast one). Triggers are hit. A ray that starts inside a box, sphere, capsule
// or convex mesh collider does not hit it; a zero-thickness box is hit on its plane; a
// mesh collider that is not convex is hit on the front of its triangles only and reports
// the texture coordinate of the hit. Ties are broken by collider creation order.
//
// The step (the frame's physics phase, once per fixed step after the fixed-step hooks):
// every collider and body reads its object's placement (so objects moved by setting their
// position, kinematic ones included, are seen where they now are); forces, gravity and
// drag and spring joints change the velocities (engine/physics/rigidbody.h); Bullet solves
// the contacts and moves the bodies, which move their objects. Then the messages of the
// step go out, by name, to the components of both objects (and of the bodies' objects
// when those differ), with the other collider's object as the argument, the step's exits
// first:
//   "OnCollisionEnter" / "OnCollisionStay" / "OnCollisionExit" between two solid
//       colliders of which at least one moves with a body that is not kinematic;
//   "OnTriggerEnter" / "OnTriggerExit" when at least one is a trigger and one moves with a
//       body (kinematic or not).
// A pair begins when the colliders come within 1 cm of touching (a teleport into overlap
// counts) and ends when they part; a pair whose collider was destroyed ends without a
// message. Colliders of one body never touch each other; ignored pairs neither touch nor
// send messages.

#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/math/ray.h"
#include "engine/physics/collider.h"

namespace eng {

class Rigidbody;
class SpringJoint;

class PhysicsWorld final : public FrameSystem {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  static constexpr unsigned kAllLayers = ~0u;
  // Contacts closer than this count as touching.
  static constexpr float kContactOffset = 0.01f;

  explicit PhysicsWorld(Runtime& rt);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static PhysicsWorld& Of(Runtime& rt) { return rt.Service<PhysicsWorld>(); }

  // (0, -9.81, 0) unless set.
  Vec3 Gravity() const { return gravity_; }
  void SetGravity(Vec3 g) { gravity_ = g; }

  // The nearest hit; none for a zero direction or a negative maximum distance.
  std::optional<RaycastHit> Raycast(const Ray& ray, float max_distance = kInfinity,
                                    unsigned mask = LayerTable::kDefaultRaycastMask);
  // One hit per collider, by distance, then collider creation order.
  std::vector<RaycastHit> RaycastAll(const Ray& ray, float max_distance = kInfinity,
                                     unsigned mask = LayerTable::kDefaultRaycastMask);
  // RaycastAll's hits on `object`'s own colliders, in its order, without looking at the
  // rest of the world.
  std::vector<RaycastHit> RaycastAllOn(const Object& object, const Ray& ray, float max_distance = kInfinity,
                                       unsigned mask = LayerTable::kDefaultRaycastMask);
  // Colliders within `radius` of `centre` (inside a solid counts), by their distance from
  // the centre, then creation order.
  std::vector<Collider*> OverlapSphere(Vec3 centre, float radius, unsigned mask = kAllLayers);

  // Stops (or restarts) contacts and messages between two colliders.
  void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
  bool IsCollisionIgnored(const Collider* a, const Collider* b) const;

  void PhysicsStep(float h) override;
  void OnEntityDestroyed(const Entity& entity) override;

  struct Impl;

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class SpringJoint;

  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c);
  void ForgetCollider(const Collider* c);  // drops its ignored pairs
  void AddBody(Rigidbody* b);
  void RemoveBody(Rigidbody* b);
  void AddJoint(SpringJoint* j);
  void RemoveJoint(SpringJoint* j);
  // Brings every collider's placement up to date with its object's transform.
  void RefreshPlacements();
  // Brings one collider up to date; false when it takes no part.
  bool Refresh(Collider& c);
  // Builds the body in the simulation if it changed (for its centre of mass and inertia).
  void PrepareBody(Rigidbody& b);
  Rigidbody* FindBody(const Collider& c) const;
  // The same, right after a placement pass (which notes any change of the collider's parents).
  Rigidbody* PlacedBody(const detail::ColliderSlot& s) const;

  // Visits the colliders whose boxes the ray meets within max_distance; none for an empty
  // mask (whose query still brings the placements up to date, as every query does).
  template <class F>
  void VisitRay(const Ray& ray, float max_distance, unsigned mask, F&& visit);
  // Called by Bullet between finding contacts and solving them.
  void CollectContacts();
  void SyncSimulation();
  void ApplyForces(float h);
  void WriteBack();
  void SendMessages();

  Runtime& rt_;
  Vec3 gravity_{0.0f, -9.81f, 0.0f};
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
