/*
 * Ties a collider to the physics world: enabling adds it, disabling or destroying takes it out,
 * and a shape change only marks the world's data stale. Queries on one collider first have the
 * world refresh it, then use the shape functions of the derived class. Without a world or a slot
 * they return an empty result.
 */
#include "engine/physics/collider.h"

#include "engine/physics/physics_material.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"

namespace eng {

// The header only declares btCollisionShape, and unique_ptr needs the full type to delete it, so
// these members are defined here.
SimShape::SimShape() = default;
SimShape::SimShape(SimShape&&) noexcept = default;
SimShape& SimShape::operator=(SimShape&&) noexcept = default;
SimShape::~SimShape() = default;

void Collider::Describe(TypeBuilder<Collider>& b) { b.Field("isTrigger", &Collider::trigger_); }

void Collider::SetTrigger(bool trigger) {
  if (trigger == trigger_) return;
  trigger_ = trigger;
  ShapeChanged();
}

PhysicsMaterial* Collider::SharedMaterial() const { return material_.Get(); }
void Collider::SetSharedMaterial(PhysicsMaterial* material) { material_ = material; }

void Collider::ShapeChanged() {
  ++shape_version_;
  // The slot is null while the collider takes no part; the version counted above still records the
  // change.
  if (slot_) slot_->owner->shapes_stale = slot_->owner->sim_dirty = true;
}

Rigidbody* Collider::AttachedRigidbody() const {
  auto* world = GetRuntime().GetServices().Find<PhysicsWorld>();
  return world && slot_ ? world->FindBody(*this) : nullptr;
}

Bounds Collider::GetBounds() const {
  auto* world = GetRuntime().GetServices().Find<PhysicsWorld>();
  if (!world || !slot_ || !world->Refresh(const_cast<Collider&>(*this))) return Bounds{};
  return ShapeBounds();
}

std::optional<RaycastHit> Collider::Raycast(const Ray& ray, float max_distance) const {
  auto* world = GetRuntime().GetServices().Find<PhysicsWorld>();
  // The negated comparison also refuses a NaN distance, which a plain test for below zero would
  // let through.
  if (!world || !slot_ || ray.direction == Vec3(0.0f) || !(max_distance >= 0.0f)) return std::nullopt;
  if (!world->Refresh(const_cast<Collider&>(*this))) return std::nullopt;
  RaycastHit hit;
  if (!RayTest(ray, max_distance, hit)) return std::nullopt;
  hit.collider = Ref<Collider>(const_cast<Collider*>(this));
  hit.object = ObjectRef();
  hit.rigidbody = world->FindBody(*this);
  return hit;
}

void Collider::OnEnable() { PhysicsWorld::Of(GetRuntime()).AddCollider(this); }

void Collider::OnDisable() {
  if (auto* world = GetRuntime().GetServices().Find<PhysicsWorld>()) world->RemoveCollider(this);
}

void Collider::OnDestroy() {
  if (auto* world = GetRuntime().GetServices().Find<PhysicsWorld>()) world->ForgetCollider(this);
}

}  // namespace eng
