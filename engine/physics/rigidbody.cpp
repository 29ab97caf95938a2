/*
 * Holds a rigid body's settings and gathers the pushes that the physics step later turns into
 * motion. The force methods all end in Accumulate, which sorts each push by mode into per-step
 * sums, and nothing here changes the velocity from them. Setters for mass, kinematic state,
 * constraints and centre of mass flag the world's slot for a rebuild through Changed. OnEnable
 * repairs loaded values before the body joins the world, and OnDisable takes it out.
 */
#include "engine/physics/rigidbody.h"

#include "engine/math/vector.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"

namespace eng {

void Rigidbody::Describe(TypeBuilder<Rigidbody>& b) {
  b.Field("mass", &Rigidbody::mass_)
      .Field("drag", &Rigidbody::drag_)
      .Field("angularDrag", &Rigidbody::angular_drag_)
      .Field("useGravity", &Rigidbody::use_gravity_)
      .Field("isKinematic", &Rigidbody::kinematic_)
      .Field("constraints", &Rigidbody::constraints_);
}

void Rigidbody::SetMass(float mass) {
  // NaN fails this comparison too and becomes the tiny mass, so the divisions by mass_ in
  // Accumulate never see 0.
  if (!Check(mass > 0.0f, "Rigidbody mass must be above 0", LogLevel::Warning, GetName())) mass = 1e-7f;
  if (mass == mass_) return;
  mass_ = mass;
  Changed();
}

void Rigidbody::SetDrag(float drag) {
  // Unlike a new mass, a new drag does not flag the body for a rebuild.
  drag_ = Check(drag >= 0.0f, "Rigidbody drag must not be negative", LogLevel::Warning, GetName()) ? drag : 0.0f;
}

void Rigidbody::SetAngularDrag(float drag) {
  angular_drag_ =
      Check(drag >= 0.0f, "Rigidbody angular drag must not be negative", LogLevel::Warning, GetName()) ? drag : 0.0f;
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (kinematic == kinematic_) return;
  kinematic_ = kinematic;
  // Moved by the game from now on: when it is let go again it starts from rest.
  if (kinematic) velocity_ = angular_velocity_ = Vec3(0.0f);
  Changed();
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
  if (c == constraints_) return;
  constraints_ = c;
  Changed();
}

void Rigidbody::SetCenterOfMass(Vec3 local) {
  custom_com_ = true;
  com_ = local;
  Changed();
}

void Rigidbody::ResetCenterOfMass() {
  custom_com_ = false;
  Changed();
}

Vec3 Rigidbody::CenterOfMass() const {
  if (custom_com_) return com_;
  // Without a custom centre or a slot there is nothing computed to read, so the object's origin
  // stands in.
  if (!slot_) return Vec3(0.0f);
  PhysicsWorld::Of(GetRuntime()).PrepareBody(const_cast<Rigidbody&>(*this));
  return slot_->com;
}

Vec3 Rigidbody::WorldCenterOfMass() const { return GetTransform().TransformPoint(CenterOfMass()); }

Vec3 Rigidbody::InertiaTensor() const {
  // The inertia of a solid unit cube, m x (1 + 1) / 12: mass 3 gives 0.5 on each axis.
  if (!slot_) return Vec3(mass_ / 6.0f);
  PhysicsWorld::Of(GetRuntime()).PrepareBody(const_cast<Rigidbody&>(*this));
  return slot_->inertia;
}

void Rigidbody::Accumulate(Vec3 f, Vec3 t, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      // Divided by the mass at the time of the call, so a later SetMass does not rescale it. With
      // mass 2, a force of 10 adds 5 here.
      linear_rate_ += f / mass_;
      torque_rate_ += t;
      break;
    case ForceMode::Acceleration:
      linear_rate_ += f;
      angular_rate_ += t;
      break;
    case ForceMode::Impulse:
      linear_instant_ += f / mass_;
      torque_instant_ += t;
      break;
    case ForceMode::VelocityChange:
      linear_instant_ += f;
      angular_instant_ += t;
      break;
  }
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) { Accumulate(force, Vec3(0.0f), mode); }
void Rigidbody::AddRelativeForce(Vec3 f, ForceMode mode) { AddForce(GetTransform().TransformDirection(f), mode); }
void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) { Accumulate(Vec3(0.0f), torque, mode); }
void Rigidbody::AddRelativeTorque(Vec3 t, ForceMode mode) { AddTorque(GetTransform().TransformDirection(t), mode); }

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 world_position, ForceMode mode) {
  // A force (0, 10, 0) applied 2 units along x from the centre of mass gives the torque (0, 0,
  // 20).
  Accumulate(force, Cross(world_position - WorldCenterOfMass(), force), mode);
}

Vec3 Rigidbody::PointVelocity(Vec3 p) const { return velocity_ + Cross(angular_velocity_, p - WorldCenterOfMass()); }

void Rigidbody::Changed() {
  if (slot_) slot_->rebuild = true;
}

void Rigidbody::OnEnable() {
  // Values from content pass the setters' checks here.
  if (!(mass_ > 0.0f)) SetMass(mass_);
  // Negated so that NaN is caught as well; drag_ < 0 would let it through.
  if (!(drag_ >= 0.0f)) SetDrag(drag_);
  if (!(angular_drag_ >= 0.0f)) SetAngularDrag(angular_drag_);
  PhysicsWorld::Of(GetRuntime()).AddBody(this);
}

void Rigidbody::OnDisable() {
  if (auto* world = GetRuntime().GetServices().Find<PhysicsWorld>()) world->RemoveBody(this);
}

}  // namespace eng
