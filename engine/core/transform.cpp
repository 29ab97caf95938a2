#include "engine/core/transform.h"

#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/math/quaternion.h"
#include "engine/math/rotation.h"

namespace eng {
namespace {
Vec3 SafeDivide(Vec3 a, Vec3 b) {
  auto div = [](float x, float y) { return y == 0.0f ? 0.0f : x / y; };
  return Vec3(div(a.x, b.x), div(a.y, b.y), div(a.z, b.z));
}
Quat SafeNormalize(Quat q) {
  float len = glm::length(q);
  return len > 0.0f ? q / len : QuatIdentity();
}
template <int N>
bool Finite(const glm::vec<N, float>& v) {
  for (int i = 0; i < N; ++i)
    if (!std::isfinite(v[i])) return false;
  return true;
}
bool Finite(const Quat& q) { return Finite(Vec4(q.x, q.y, q.z, q.w)); }
}  // namespace

template <class V>
bool Transform::Accepts(const V& value, const char* what) const {
  if (Finite(value)) return true;
  LogError(std::string("A ") + what + " that is not a finite number is ignored", owner_.GetName());
  return false;
}

void Transform::SetLocalPosition(Vec3 p) {
  if (Accepts(p, "position")) local_position_ = p;
}
void Transform::SetLocalRotation(Quat q) {
  if (Accepts(q, "rotation")) local_rotation_ = q;
}
void Transform::SetLocalScale(Vec3 s) {
  if (Accepts(s, "scale")) local_scale_ = s;
}

const Transform* Transform::ParentTransform() const {
  Object* p = owner_.Parent();
  return p ? &p->GetTransform() : nullptr;
}

Vec3 Transform::LocalEulerAngles() const { return EulerFromQuat(local_rotation_); }
void Transform::SetLocalEulerAngles(Vec3 d) {
  if (Accepts(d, "rotation")) local_rotation_ = QuatFromEuler(d);
}

Mat4 Transform::LocalToWorldMatrix() const {
  Mat4 local = glm::translate(Mat4(1.0f), local_position_) * glm::mat4_cast(SafeNormalize(local_rotation_)) *
               glm::scale(Mat4(1.0f), local_scale_);
  const Transform* p = ParentTransform();
  return p ? p->LocalToWorldMatrix() * local : local;
}

Mat4 Transform::WorldToLocalMatrix() const {
  // Inverse by parts, so a zero scale gives zeros instead of a singular inverse.
  Mat4 inv = glm::scale(Mat4(1.0f), SafeDivide(Vec3(1), local_scale_)) *
             glm::mat4_cast(glm::conjugate(SafeNormalize(local_rotation_))) *
             glm::translate(Mat4(1.0f), -local_position_);
  const Transform* p = ParentTransform();
  return p ? inv * p->WorldToLocalMatrix() : inv;
}

Vec3 Transform::Position() const {
  const Transform* p = ParentTransform();
  return p ? p->TransformPoint(local_position_) : local_position_;
}

void Transform::SetPosition(Vec3 world) {
  const Transform* p = ParentTransform();
  const Vec3 local = p ? p->InverseTransformPoint(world) : world;
  if (Accepts(world, "position") && Accepts(local, "position")) local_position_ = local;
}

Quat Transform::Rotation() const {
  const Transform* p = ParentTransform();
  return p ? p->Rotation() * local_rotation_ : local_rotation_;
}

void Transform::SetRotation(Quat world) {
  const Transform* p = ParentTransform();
  const Quat local = p ? glm::inverse(SafeNormalize(p->Rotation())) * world : world;
  if (Accepts(world, "rotation") && Accepts(local, "rotation")) local_rotation_ = local;
}

Vec3 Transform::EulerAngles() const { return EulerFromQuat(Rotation()); }
void Transform::SetEulerAngles(Vec3 d) { SetRotation(QuatFromEuler(d)); }

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
  SetPosition(p);
  SetRotation(q);
}

Vec3 Transform::LossyScale() const {
  const Transform* p = ParentTransform();
  return p ? p->LossyScale() * local_scale_ : local_scale_;
}

Vec3 Transform::Forward() const { return Rotation() * Vec3(0, 0, 1); }
Vec3 Transform::Up() const { return Rotation() * Vec3(0, 1, 0); }
Vec3 Transform::Right() const { return Rotation() * Vec3(1, 0, 0); }

Vec3 Transform::TransformPoint(Vec3 local) const { return Vec3(LocalToWorldMatrix() * Vec4(local, 1.0f)); }
Vec3 Transform::TransformDirection(Vec3 local) const { return Rotation() * local; }
Vec3 Transform::TransformVector(Vec3 local) const { return Vec3(LocalToWorldMatrix() * Vec4(local, 0.0f)); }
Vec3 Transform::InverseTransformPoint(Vec3 world) const { return Vec3(WorldToLocalMatrix() * Vec4(world, 1.0f)); }
Vec3 Transform::InverseTransformDirection(Vec3 world) const {
  return glm::inverse(SafeNormalize(Rotation())) * world;
}
Vec3 Transform::InverseTransformVector(Vec3 world) const { return Vec3(WorldToLocalMatrix() * Vec4(world, 0.0f)); }

void Transform::Translate(Vec3 delta, Space space) {
  SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vec3 euler, Space space) {
  Quat q = QuatFromEuler(euler);
  if (space == Space::Self)
    SetLocalRotation(local_rotation_ * q);
  else
    SetRotation(q * Rotation());
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
  Quat q = QuatAngleAxis(degrees, axis);
  SetPosition(point + q * (Position() - point));
  SetRotation(q * Rotation());
}

void Transform::LookAt(Vec3 target, Vec3 up) {
  // LookRotation turns a non-finite direction into no rotation at all: refuse it here.
  if (Accepts(target, "look-at target") && Accepts(up, "look-at up")) SetRotation(LookRotation(target - Position(), up));
}

void Transform::Reset() {
  local_position_ = Vec3(0);
  local_rotation_ = QuatIdentity();
  local_scale_ = Vec3(1);
}

}  // namespace eng
