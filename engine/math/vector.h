#pragma once
// Vector helpers for Vec2, Vec3 and Vec4. Angles are in degrees.
// A zero vector normalises to zero, never NaN; angles to a zero vector are 0.

#include <algorithm>
#include <cmath>

#include "engine/math/scalar.h"
#include "engine/math/types.h"

namespace eng {

// Below this length a vector counts as zero for normalising and angles.
inline constexpr float kZeroLength = 1e-15f;

template <glm::length_t L>
using VecN = glm::vec<L, float, glm::defaultp>;

template <glm::length_t L>
float Dot(VecN<L> a, VecN<L> b) { return glm::dot(a, b); }

template <glm::length_t L>
float SqrMagnitude(VecN<L> v) { return glm::dot(v, v); }

template <glm::length_t L>
float Magnitude(VecN<L> v) { return std::sqrt(glm::dot(v, v)); }

template <glm::length_t L>
float Distance(VecN<L> a, VecN<L> b) { return Magnitude(a - b); }

template <glm::length_t L>
float SqrDistance(VecN<L> a, VecN<L> b) { return SqrMagnitude(a - b); }

template <glm::length_t L>
VecN<L> Normalize(VecN<L> v) {
  float len = Magnitude(v);
  return len > kZeroLength ? v / len : VecN<L>(0.0f);
}

// t clamped to 0..1.
template <glm::length_t L>
VecN<L> Lerp(VecN<L> a, VecN<L> b, float t) { return a + (b - a) * Clamp01(t); }

template <glm::length_t L>
VecN<L> LerpUnclamped(VecN<L> a, VecN<L> b, float t) { return a + (b - a) * t; }

// Unsigned angle in [0, 180].
template <glm::length_t L>
float Angle(VecN<L> from, VecN<L> to) {
  float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
  if (denom < kZeroLength) return 0.0f;
  return std::acos(Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

// The part of v along onNormal (zero when onNormal is zero).
template <glm::length_t L>
VecN<L> Project(VecN<L> v, VecN<L> onNormal) {
  float sqr = SqrMagnitude(onNormal);
  if (sqr < kZeroLength) return VecN<L>(0.0f);
  return onNormal * (Dot(v, onNormal) / sqr);
}

// v with its part along planeNormal removed.
template <glm::length_t L>
VecN<L> ProjectOnPlane(VecN<L> v, VecN<L> planeNormal) { return v - Project(v, planeNormal); }

// v mirrored in the plane through the origin with this normal (normalised here).
template <glm::length_t L>
VecN<L> Reflect(VecN<L> v, VecN<L> normal) {
  VecN<L> n = Normalize(normal);
  return v - 2.0f * Dot(v, n) * n;
}

// Component-wise product.
template <glm::length_t L>
VecN<L> Scale(VecN<L> a, VecN<L> b) { return a * b; }

template <glm::length_t L>
VecN<L> Min(VecN<L> a, VecN<L> b) { return glm::min(a, b); }

template <glm::length_t L>
VecN<L> Max(VecN<L> a, VecN<L> b) { return glm::max(a, b); }

// Component-wise clamp.
template <glm::length_t L>
VecN<L> Clamp(VecN<L> v, VecN<L> lo, VecN<L> hi) { return glm::min(glm::max(v, lo), hi); }

// v shortened to at most maxLength.
template <glm::length_t L>
VecN<L> ClampMagnitude(VecN<L> v, float maxLength) {
  float sqr = SqrMagnitude(v);
  if (sqr <= maxLength * maxLength) return v;
  return v * (maxLength / std::sqrt(sqr));
}

// Steps towards target by at most maxDistance, never past it.
template <glm::length_t L>
VecN<L> MoveTowards(VecN<L> current, VecN<L> target, float maxDistance) {
  VecN<L> delta = target - current;
  float dist = Magnitude(delta);
  if (dist <= maxDistance || dist == 0.0f) return target;
  return current + delta * (maxDistance / dist);
}

// Within `tolerance` of each other (by distance).
template <glm::length_t L>
bool ApproxEqual(VecN<L> a, VecN<L> b, float tolerance = 1e-5f) {
  return SqrDistance(a, b) <= tolerance * tolerance;
}

// Inline: a per-frame normal pass takes one for every triangle.
inline Vec3 Cross(Vec3 a, Vec3 b) { return glm::cross(a, b); }
// The z of the 3D cross product: positive when `to` lies anticlockwise of `from`.
float Cross(Vec2 a, Vec2 b);
// Anticlockwise perpendicular: (-y, x).
Vec2 Perpendicular(Vec2 v);

// Angle in [-180, 180], positive anticlockwise (from +x towards +y).
float SignedAngle(Vec2 from, Vec2 to);
// Angle in [-180, 180], positive when turning `from` about `axis` by it (QuatAngleAxis) reaches `to`.
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);

// v with its part along `normal` removed, normalised (zero when v is along the normal).
Vec3 Orthogonalize(Vec3 v, Vec3 normal);
// Normalises `normal`, then makes `tangent` unit and perpendicular to it; a tangent along the
// normal (or zero) is replaced by some perpendicular.
void OrthoNormalize(Vec3& normal, Vec3& tangent);

}  // namespace eng
