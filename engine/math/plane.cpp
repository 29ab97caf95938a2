/*
 * Builds planes from points and normals, and intersects them with rays.
 */
#include "engine/math/plane.h"

#include <cmath>

namespace eng {

Plane Plane::FromNormalAndPoint(Vec3 normal, Vec3 point) {
  Plane p;
  p.normal = Normalize(normal);
  p.distance = -Dot(p.normal, point);
  return p;
}

Plane Plane::FromPoints(Vec3 a, Vec3 b, Vec3 c) { return FromNormalAndPoint(Cross(b - a, c - a), a); }

Plane Plane::Flipped() const {
  Plane p;
  p.normal = -normal;
  p.distance = -distance;
  return p;
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
  float facing = Dot(ray.direction, normal);
  if (std::fabs(facing) < 1e-7f) {
    enter = 0.0f;
    return false;
  }
  // Each unit along the ray changes the signed distance by `facing`, so an origin at distance 6
  // with facing -0.5 gives 12.
  enter = -SignedDistance(ray.origin) / facing;
  return enter > 0.0f;
}

}  // namespace eng
