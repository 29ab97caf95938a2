#include "engine/math/vector.h"

namespace eng {

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
Vec2 Perpendicular(Vec2 v) { return Vec2(-v.y, v.x); }

float SignedAngle(Vec2 from, Vec2 to) {
  float angle = Angle(from, to);
  // From (1, 0) to (0, -1) the cross is -1, so 90 becomes -90; opposite vectors with a zero cross
  // give +180.
  return Cross(from, to) < 0.0f ? -angle : angle;
}

float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
  float angle = Angle(from, to);
  return Dot(axis, Cross(from, to)) < 0.0f ? -angle : angle;
}

Vec3 Orthogonalize(Vec3 v, Vec3 normal) { return Normalize(ProjectOnPlane(v, normal)); }

void OrthoNormalize(Vec3& normal, Vec3& tangent) {
  normal = Normalize(normal);
  Vec3 t = Orthogonalize(tangent, normal);
  if (t == Vec3(0.0f)) {
    // Any perpendicular will do; take the one from the axis least aligned with the normal.
    Vec3 a = std::fabs(normal.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    t = Normalize(Cross(normal, a));
  }
  tangent = t;
}

}  // namespace eng
