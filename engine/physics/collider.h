#pragma once
// Colliders: shapes on objects for ray casts, overlaps, contacts and triggers. A collider
// takes part while it is enabled and its object is active. It reads its object's world
// placement (position, rotation, lossy scale; skew is ignored) whenever the physics world
// steps or is queried, so an object moved by setting its position is seen at once.

#include <memory>
#include <optional>

#include "engine/core/runtime.h"
#include "engine/math/bounds.h"
#include "engine/math/ray.h"

class btCollisionShape;

namespace eng {

class Collider;
class PhysicsMaterial;
class PhysicsWorld;
class Rigidbody;

namespace detail {
struct ColliderSlot;
struct PhysicsAccess;
}  // namespace detail

struct RaycastHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};  // unit, facing the ray
  float distance = 0.0f;
  // Mesh colliders that are not convex: uv set 0 interpolated with the barycentric
  // weights of the hit triangle (zero when the mesh has no uv), and that triangle.
  Vec2 texture_coord{0.0f};
  Vec3 barycentric{0.0f};
  int triangle_index = -1;
  Ref<Collider> collider;
  Ref<Object> object;        // the collider's own object
  Ref<Rigidbody> rigidbody;  // the body the collider moves with, if any
};

// Where an object is in the world, as colliders read it.
struct Placement {
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 scale{1.0f};
  Vec3 ToWorld(Vec3 local) const { return position + rotation * (local * scale); }
};

// A Bullet shape for the simulation, with whatever it borrows from its collider.
struct SimShape {
  std::unique_ptr<btCollisionShape> shape;
  std::shared_ptr<const void> keep_alive;
  float volume = 0.0f;
  SimShape();
  SimShape(SimShape&&) noexcept;
  SimShape& operator=(SimShape&&) noexcept;
  ~SimShape();
};

class Collider : public Component {
  ENG_COMPONENT(Collider, Component)
 public:
  static void Describe(TypeBuilder<Collider>& b);

  bool IsTrigger() const { return trigger_; }
  void SetTrigger(bool trigger);
  PhysicsMaterial* SharedMaterial() const;
  void SetSharedMaterial(PhysicsMaterial* material);
  // The rigid body it moves with: the nearest taking part on its object or above it.
  Rigidbody* AttachedRigidbody() const;
  // Around the collider at its object's current placement; empty when not taking part.
  Bounds GetBounds() const;
  // A ray cast against this collider alone, by the world's rules (engine/physics/physics_world.h).
  std::optional<RaycastHit> Raycast(const Ray& ray, float max_distance) const;

 protected:
  // --- the shape, as the physics world uses it ---
  // Before each placement: false when there is nothing to place whatever the placement (a
  // mesh collider without a mesh), which spares the world reading it. The answer changes
  // only with the shape (ShapeChanged or SourceChanged): until then moves are not looked at.
  virtual bool PrepareShape() { return true; }
  // Caches the world geometry for the placement; false when there is none to place (a
  // mesh collider without a usable mesh), which takes the collider out of queries and
  // the simulation.
  virtual bool PlaceShape(const Placement& p) = 0;
  // After PlaceShape:
  virtual Bounds ShapeBounds() const = 0;
  // Fills distance, point, normal and, for meshes, the triangle data of `hit`.
  virtual bool RayTest(const Ray& ray, float max_distance, RaycastHit& hit) const = 0;
  // From a world point to the shape, 0 inside a solid; exact up to `limit`, beyond it
  // only known to be more.
  virtual float DistanceTo(Vec3 point, float limit) const = 0;
  // The simulation shape in the frame SimFrame gives. `on_moving_body`: a dynamic body
  // carries it, which rules out hollow meshes.
  virtual SimShape MakeSimShape(bool on_moving_body) const = 0;
  virtual void SimFrame(Vec3& position, Quat& rotation) const = 0;
  // Geometry the collider reads from elsewhere (its mesh) changed since PlaceShape.
  virtual bool HasSource() const { return false; }
  virtual bool SourceChanged() const { return false; }

  // Shape setters call it so that the world re-reads the shape.
  void ShapeChanged();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  friend struct detail::PhysicsAccess;
  bool trigger_ = false;
  Ref<PhysicsMaterial> material_;
  unsigned shape_version_ = 1;
  detail::ColliderSlot* slot_ = nullptr;  // the world's record while taking part
};

}  // namespace eng
