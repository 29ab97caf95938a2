#pragma once
// The placement of an object: local values relative to its parent, world values derived
// through the parents. The world values are kept once derived and dropped, for the object
// and everything below it, by any change of its local values or of its parent, so a moved
// parent is seen at once. They are filled on reads: a transform belongs to the game's
// thread (the worker pool never reads one).
// A value with a NaN or an infinity in it is refused with a logged error naming the object;
// the transform keeps what it had, so one bad number cannot spread to every child.

#include <cstdint>

#include "engine/math/types.h"

namespace eng {

class Object;

enum class Space { World, Self };

class Transform {
 public:
  explicit Transform(Object& owner) : owner_(owner) {}

  Vec3 LocalPosition() const { return local_position_; }
  void SetLocalPosition(Vec3 p);
  Quat LocalRotation() const { return local_rotation_; }
  void SetLocalRotation(Quat q);
  Vec3 LocalScale() const { return local_scale_; }
  void SetLocalScale(Vec3 s);
  Vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(Vec3 degrees);

  Vec3 Position() const;
  void SetPosition(Vec3 world);
  Quat Rotation() const;
  void SetRotation(Quat world);
  Vec3 EulerAngles() const;
  void SetEulerAngles(Vec3 degrees);
  void SetPositionAndRotation(Vec3 world_position, Quat world_rotation);
  // The scale seen in world space (exact without skew).
  Vec3 LossyScale() const;

  Vec3 Forward() const;
  Vec3 Up() const;
  Vec3 Right() const;

  Mat4 LocalToWorldMatrix() const;
  Mat4 WorldToLocalMatrix() const;
  Vec3 TransformPoint(Vec3 local) const;       // scale included
  Vec3 TransformDirection(Vec3 local) const;   // rotation only
  Vec3 TransformVector(Vec3 local) const;      // rotation and scale
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 InverseTransformDirection(Vec3 world) const;
  Vec3 InverseTransformVector(Vec3 world) const;

  void Translate(Vec3 delta, Space space = Space::Self);
  void Rotate(Vec3 euler_degrees, Space space = Space::Self);
  void RotateAround(Vec3 point, Vec3 axis, float degrees);
  void LookAt(Vec3 world_target, Vec3 world_up = Vec3(0, 1, 0));

  void Reset();  // position 0, identity, scale 1

  // Changes with every change of the local values or of the parent, and only then (a value
  // set again to the same bits changes nothing): whoever kept it knows whether this
  // transform is as it was, without comparing the values.
  std::uint64_t ChangeStamp() const { return change_stamp_; }

 private:
  friend class Object;  // re-parenting takes a new stamp and drops the world values
  const Transform* ParentTransform() const;
  template <class V>
  bool Accepts(const V& value, const char* what) const;
  // Sets a local value; a value that differs drops what is kept.
  template <class V>
  void Assign(V& field, const V& value);
  // The parent changed: a new stamp, and the world values are dropped.
  void ParentChanged();
  // Drops what is kept of this transform's and every descendant's world values.
  void Changed();
  // The world values, derived from the parent's kept ones when they are not kept.
  const Transform& World() const;
  const Transform& Inverse() const;

  Object& owner_;
  Vec3 local_position_{0, 0, 0};
  Quat local_rotation_{1, 0, 0, 0};
  Vec3 local_scale_{1, 1, 1};
  std::uint64_t change_stamp_ = 0;
  // Kept world values. A descendant keeps one only while its parent keeps the same, so a
  // change stops going down at the first transform that keeps nothing.
  mutable bool world_kept_ = false;
  mutable bool inverse_kept_ = false;
  mutable Mat4 world_matrix_;
  mutable Mat4 inverse_matrix_;
  mutable Quat world_rotation_;
  mutable Vec3 world_position_;
  mutable Vec3 world_scale_;
};

}  // namespace eng
