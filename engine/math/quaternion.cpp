/*
 * Builds, compares and interpolates rotations held as quaternions. Rotation inputs go through
 * Normalize first, so an all-zero one acts as the identity. The interpolators negate one input
 * when the dot product is negative: q and -q are the same rotation, and the nearer one gives the
 * short way. RotateTowards turns its limit in degrees into a fraction for SlerpUnclamped.
 */
#include "engine/math/quaternion.h"

#include <algorithm>
#include <cmath>

#include "engine/math/scalar.h"
#include "engine/math/vector.h"

namespace eng {
namespace {

// The rotation by 180 degrees about some axis perpendicular to `v`.
Quat HalfTurnAbout(Vec3 v) {
  Vec3 axis = v;
  OrthoNormalize(v, axis);  // a tangent along the normal becomes some perpendicular
  return Quat(0.0f, axis.x, axis.y, axis.z);
}

// Straight blend of two unit quaternions, renormalised.
Quat Blend(Quat a, Quat b, float t) { return Normalize(a + (b - a) * t); }

}  // namespace

Quat Normalize(Quat q) {
  float len = std::sqrt(Dot(q, q));
  if (!(len > kZeroLength) || !std::isfinite(len)) return QuatIdentity();
  return Quat(q.w / len, q.x / len, q.y / len, q.z / len);
}

float Dot(Quat a, Quat b) { return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z; }

Quat Inverse(Quat q) { return glm::conjugate(Normalize(q)); }

Vec3 Rotate(Quat q, Vec3 v) { return Normalize(q) * v; }

void ToAngleAxis(Quat q, float& degrees, Vec3& axis) {
  q = Normalize(q);
  if (q.w < 0.0f) q = -q;  // the short way: angle within [0, 180]
  float s = std::sqrt(std::max(0.0f, 1.0f - q.w * q.w));
  degrees = 2.0f * std::acos(Clamp(q.w, -1.0f, 1.0f)) * kRad2Deg;
  // Near a zero angle the vector part is mostly rounding noise, so dividing by s would give a
  // meaningless axis.
  axis = s > 1e-6f ? Vec3(q.x, q.y, q.z) / s : Vec3(1, 0, 0);
}

Quat FromToRotation(Vec3 from, Vec3 to) {
  Vec3 a = Normalize(from);
  Vec3 b = Normalize(to);
  if (a == Vec3(0.0f) || b == Vec3(0.0f)) return QuatIdentity();
  float d = Dot(a, b);
  // Opposite directions have a vanishing cross product, which leaves no usable axis.
  if (d < -0.999999f) return HalfTurnAbout(a);
  Vec3 c = Cross(a, b);
  // This gives the half angle without trigonometry: for a 90 degree turn, w = 1 and a vector of
  // length 1 normalise to cos 45 and sin 45.
  return Normalize(Quat(1.0f + d, c.x, c.y, c.z));
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = Normalize(forward);
  if (f == Vec3(0.0f)) return QuatIdentity();
  // Left-handed: right = up x forward, so +y x +z = +x.
  Vec3 r = Normalize(Cross(up, f));
  if (r == Vec3(0.0f)) return FromToRotation(Vec3(0, 0, 1), f);
  Vec3 u = Cross(f, r);
  return Normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

float Angle(Quat a, Quat b) {
  float d = std::fabs(Dot(Normalize(a), Normalize(b)));
  // Rotations less than about 0.16 degrees apart count as equal. RotateTowards tests for this
  // exact 0 before dividing by the angle.
  if (d > 1.0f - 1e-6f) return 0.0f;
  return 2.0f * std::acos(d) * kRad2Deg;
}

Quat Slerp(Quat a, Quat b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

Quat SlerpUnclamped(Quat a, Quat b, float t) {
  a = Normalize(a);
  b = Normalize(b);
  float cosTheta = Dot(a, b);
  if (cosTheta < 0.0f) {
    b = -b;
    cosTheta = -cosTheta;
  }
  if (cosTheta > 1.0f - 1e-6f) {
    // Too close for a stable sine; a straight blend is exact enough.
    return Blend(a, b, t);
  }
  float theta = std::acos(cosTheta);
  float s = std::sin(theta);
  float wa = std::sin((1.0f - t) * theta) / s;
  float wb = std::sin(t * theta) / s;
  return Normalize(a * wa + b * wb);
}

Quat Nlerp(Quat a, Quat b, float t) {
  a = Normalize(a);
  b = Normalize(b);
  if (Dot(a, b) < 0.0f) b = -b;
  return Blend(a, b, Clamp01(t));
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return Normalize(to);
  // A 90 degree gap with maxDegrees 30 gives t = 1/3; a negative maxDegrees gives a negative t and
  // turns away from `to`.
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

bool ApproxEqual(Quat a, Quat b) { return std::fabs(Dot(Normalize(a), Normalize(b))) > 1.0f - 1e-6f; }

}  // namespace eng
