/*
 * Keeps an object's placement as local values and derives its world matrix, position, rotation and
 * scale when they are read. Setters refuse non-finite input, then Assign stores the value, moves
 * the counters and drops the kept results from here down. Reads go through World or Inverse, which
 * climb the parents until one has a kept result and fill each level on the way back. World-space
 * setters convert to the parent's space first.
 */
#include "engine/core/transform.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform_changes.h"
#include "engine/math/quaternion.h"
#include "engine/math/rotation.h"

namespace eng {
namespace {
// Runtimes may step on threads of their own (tests, the window's game thread).
std::atomic<std::uint64_t> transform_changes{0};

// An axis divided by zero gives 0 instead of an infinity: (1, 1, 1) over (2, 0, 1) is (0.5, 0, 1),
// which keeps Inverse finite for a flattened object.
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

// Relaxed order keeps the count exact across threads but orders no other memory: a new count does
// not make another thread's transform values visible.
std::uint64_t TransformChanges() { return transform_changes.load(std::memory_order_relaxed); }
void NoteTransformChange() { transform_changes.fetch_add(1, std::memory_order_relaxed); }

template <class V>
bool Transform::Accepts(const V& value, const char* what) const {
  if (Finite(value)) return true;
  LogError(std::string("A ") + what + " that is not a finite number is ignored", owner_.GetName());
  return false;
}

void Transform::SetLocalPosition(Vec3 p) {
  if (Accepts(p, "position")) Assign(local_position_, p);
}
void Transform::SetLocalRotation(Quat q) {
  if (Accepts(q, "rotation")) Assign(local_rotation_, q);
}
void Transform::SetLocalScale(Vec3 s) {
  if (Accepts(s, "scale")) Assign(local_scale_, s);
}

// Compares bits, not values, so 0.0 and -0.0 count as a change. Nothing is checked for being
// finite here; callers do that first.
template <class V>
void Transform::Assign(V& field, const V& value) {
  // The same bits change nothing: what is kept below stays (a tween at rest, a body at rest).
  if (std::memcmp(&field, &value, sizeof(V)) == 0) return;
  field = value;
  NoteTransformChange();
  ++change_stamp_;
  Changed();
}

// The local values stay as they are. Descendants lose their kept results but their own stamps do
// not move.
void Transform::ParentChanged() {
  NoteTransformChange();
  ++change_stamp_;
  Changed();
}

void Transform::Changed() {
  // After a read at a grandchild, the first move of the root visits all three levels; a second
  // move with no read in between stops at the root.
  if (!world_kept_ && !inverse_kept_) return;  // nothing below keeps anything either
  world_kept_ = inverse_kept_ = false;
  for (Object* child : owner_.Children()) child->GetTransform().Changed();
}

const Transform* Transform::ParentTransform() const {
  Object* p = owner_.Parent();
  return p ? &p->GetTransform() : nullptr;
}

Vec3 Transform::LocalEulerAngles() const { return EulerFromQuat(local_rotation_); }
void Transform::SetLocalEulerAngles(Vec3 d) {
  if (Accepts(d, "rotation")) Assign(local_rotation_, QuatFromEuler(d));
}

const Transform& Transform::World() const {
  if (world_kept_) return *this;
  // Translation, rotation and scale written in place: the products of the three matrices
  // would only add zeros.
  const Vec3 s = local_scale_;
  // Only the matrix needs unit length, as any other length would distort its axes; world_rotation_
  // below multiplies the quaternions as they are stored.
  Mat4 local = glm::mat4_cast(SafeNormalize(local_rotation_));
  local[0] *= s.x;
  local[1] *= s.y;
  local[2] *= s.z;
  local[3] = Vec4(local_position_, 1.0f);
  if (const Transform* p = ParentTransform()) {
    // Filling the parent first upholds the rule Changed relies on: no level keeps a result that
    // its parent does not keep.
    const Transform& up = p->World();
    world_matrix_ = up.world_matrix_ * local;
    world_position_ = Vec3(up.world_matrix_ * Vec4(local_position_, 1.0f));
    world_rotation_ = up.world_rotation_ * local_rotation_;
    world_scale_ = up.world_scale_ * local_scale_;
  } else {
    world_matrix_ = local;
    world_position_ = local_position_;
    world_rotation_ = local_rotation_;
    world_scale_ = local_scale_;
  }
  world_kept_ = true;
  return *this;
}

const Transform& Transform::Inverse() const {
  if (inverse_kept_) return *this;
  // Inverse by parts, so a zero scale gives zeros instead of a singular inverse.
  const Mat4 inv = glm::scale(Mat4(1.0f), SafeDivide(Vec3(1), local_scale_)) *
                   glm::mat4_cast(glm::conjugate(SafeNormalize(local_rotation_))) *
                   glm::translate(Mat4(1.0f), -local_position_);
  const Transform* p = ParentTransform();
  // A world point goes through the parent's inverse first and this one last. With the parent at x
  // = 10 and this at local x = 2, unturned and unscaled, world x = 15 becomes 5, then 3.
  inverse_matrix_ = p ? inv * p->Inverse().inverse_matrix_ : inv;
  inverse_kept_ = true;
  return *this;
}

Mat4 Transform::LocalToWorldMatrix() const { return World().world_matrix_; }
Mat4 Transform::WorldToLocalMatrix() const { return Inverse().inverse_matrix_; }
Vec3 Transform::Position() const { return World().world_position_; }

void Transform::SetPosition(Vec3 world) {
  const Transform* p = ParentTransform();
  const Vec3 local = p ? p->InverseTransformPoint(world) : world;
  // Both are tested because a finite world point can overflow on the way down: 1e20 under a parent
  // scale of 1e-30 does not fit a float.
  if (Accepts(world, "position") && Accepts(local, "position")) Assign(local_position_, local);
}

Quat Transform::Rotation() const { return World().world_rotation_; }

void Transform::SetRotation(Quat world) {
  const Transform* p = ParentTransform();
  // Solves parent * local = world for local. Normalizing first keeps the inverse of a zero-length
  // parent rotation from dividing by zero.
  const Quat local = p ? glm::inverse(SafeNormalize(p->Rotation())) * world : world;
  if (Accepts(world, "rotation") && Accepts(local, "rotation")) Assign(local_rotation_, local);
}

Vec3 Transform::EulerAngles() const { return EulerFromQuat(Rotation()); }
void Transform::SetEulerAngles(Vec3 d) { SetRotation(QuatFromEuler(d)); }

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
  SetPosition(p);
  SetRotation(q);
}

Vec3 Transform::LossyScale() const { return World().world_scale_; }

Vec3 Transform::Forward() const { return Rotation() * Vec3(0, 0, 1); }
Vec3 Transform::Up() const { return Rotation() * Vec3(0, 1, 0); }
Vec3 Transform::Right() const { return Rotation() * Vec3(1, 0, 0); }

Vec3 Transform::TransformPoint(Vec3 local) const { return Vec3(World().world_matrix_ * Vec4(local, 1.0f)); }
Vec3 Transform::TransformDirection(Vec3 local) const { return Rotation() * local; }
Vec3 Transform::TransformVector(Vec3 local) const { return Vec3(World().world_matrix_ * Vec4(local, 0.0f)); }
Vec3 Transform::InverseTransformPoint(Vec3 world) const { return Vec3(Inverse().inverse_matrix_ * Vec4(world, 1.0f)); }
Vec3 Transform::InverseTransformDirection(Vec3 world) const {
  return glm::inverse(SafeNormalize(Rotation())) * world;
}
Vec3 Transform::InverseTransformVector(Vec3 world) const { return Vec3(Inverse().inverse_matrix_ * Vec4(world, 0.0f)); }

void Transform::Translate(Vec3 delta, Space space) {
  // A Self move follows the object's rotation but not its scale, so the delta's length is in world
  // units.
  SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vec3 euler, Space space) {
  Quat q = QuatFromEuler(euler);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self)
    SetLocalRotation(local_rotation_ * q);
  else
    SetRotation(q * Rotation());
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
  Quat q = QuatAngleAxis(degrees, axis);
  // Turns the offset from the point and adds it back: from (3, 0, 0), 180 degrees about Y around
  // (1, 0, 0) makes the offset (2, 0, 0) into (-2, 0, 0) and ends at (-1, 0, 0).
  SetPosition(point + q * (Position() - point));
  SetRotation(q * Rotation());
}

void Transform::LookAt(Vec3 target, Vec3 up) {
  // LookRotation turns a non-finite direction into no rotation at all: refuse it here.
  if (Accepts(target, "look-at target") && Accepts(up, "look-at up")) SetRotation(LookRotation(target - Position(), up));
}

void Transform::Reset() {
  Assign(local_position_, Vec3(0));
  Assign(local_rotation_, QuatIdentity());
  Assign(local_scale_, Vec3(1));
}

}  // namespace eng
