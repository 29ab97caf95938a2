#pragma once
// Rigid bodies. A body moves its object and carries the colliders on its object and below
// it (down to the next body). It takes part while it is enabled and its object is active.
//
// Each fixed step, in this order: velocities take the forces added since the last step
// (modes below) and gravity; then the drag: velocity x 1 / (1 + drag x h), angular
// velocity x 1 / (1 + angular drag x h); then contacts and joints are solved and the body
// moves. A kinematic body is moved only by the game (its object's transform) and pushes
// others without being pushed.
//
// Force modes, for a force F (or torque T) added once:
//   Force           dv = F / m x h      dw = I^-1 T x h
//   Acceleration    dv = F x h          dw = T x h
//   Impulse         dv = F / m          dw = I^-1 T
//   VelocityChange  dv = F              dw = T
// A force at a position adds the torque (position - world centre of mass) x F.

#include "engine/core/runtime.h"

namespace eng {

namespace detail {
struct BodySlot;
struct PhysicsAccess;
}  // namespace detail

enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

// Axes the solver may not move or turn the body along (world axes).
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints c) {
  return (static_cast<int>(set) & static_cast<int>(c)) == static_cast<int>(c);
}

class Rigidbody : public Component {
  ENG_COMPONENT(Rigidbody, Component)
 public:
  static void Describe(TypeBuilder<Rigidbody>& b);

  float Mass() const { return mass_; }
  // Must be above 0 (a smaller value is reported and replaced by a tiny mass).
  void SetMass(float mass);
  // Drags are 0 or more (a negative one is reported and read as 0).
  float Drag() const { return drag_; }
  void SetDrag(float drag);
  float AngularDrag() const { return angular_drag_; }
  void SetAngularDrag(float drag);
  bool UseGravity() const { return use_gravity_; }
  void SetUseGravity(bool on) { use_gravity_ = on; }
  bool IsKinematic() const { return kinematic_; }
  // Turning kinematic stops the body (velocities 0).
  void SetKinematic(bool kinematic);
  RigidbodyConstraints Constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints c);

  // World space; angular velocity in radians per second.
  Vec3 Velocity() const { return velocity_; }
  void SetVelocity(Vec3 v) { velocity_ = v; }
  Vec3 AngularVelocity() const { return angular_velocity_; }
  void SetAngularVelocity(Vec3 w) { angular_velocity_ = w; }

  // In the object's local space; by default the volume-weighted middle of its colliders.
  Vec3 CenterOfMass() const;
  void SetCenterOfMass(Vec3 local);
  void ResetCenterOfMass();
  Vec3 WorldCenterOfMass() const;
  // The diagonal of the inertia tensor about the centre of mass, in the object's axes.
  Vec3 InertiaTensor() const;

  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vec3 local_force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vec3 local_torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vec3 force, Vec3 world_position, ForceMode mode = ForceMode::Force);
  // The velocity of a world point moving with the body.
  Vec3 PointVelocity(Vec3 world_point) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend struct detail::PhysicsAccess;
  void Changed();  // the world rebuilds the body at the next step
  // Adds to the per-step sums: linear in velocity units, angular likewise.
  void Accumulate(Vec3 dv, Vec3 dw_torque, ForceMode mode);

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angular_drag_ = 0.05f;
  bool use_gravity_ = true;
  bool kinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  Vec3 velocity_{0.0f};
  Vec3 angular_velocity_{0.0f};
  bool custom_com_ = false;
  Vec3 com_{0.0f};  // local, when custom_com_
  // Added since the last step: forces per mass unit, applied times h; instant changes.
  Vec3 linear_rate_{0.0f}, linear_instant_{0.0f};
  Vec3 torque_rate_{0.0f}, torque_instant_{0.0f};        // divided by the inertia at the step
  Vec3 angular_rate_{0.0f}, angular_instant_{0.0f};      // taken as they are
  detail::BodySlot* slot_ = nullptr;
};

}  // namespace eng
