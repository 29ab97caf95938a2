/*
 * Builds, grows and queries axis-aligned boxes. Storage is centre and half-size, so the methods
 * work on the corners from Min() and Max(), and changes go back through SetMinMax.
 */
#include "engine/math/bounds.h"

#include <algorithm>
#include <cmath>

namespace eng {

Bounds Bounds::FromMinMax(Vec3 min, Vec3 max) {
  Bounds b;
  b.SetMinMax(min, max);
  return b;
}

// Corners (0,0,0) and (4,2,2) give extents (2,1,1) and center (2,1,1). The corners are not sorted:
// min above max leaves negative extents, and Contains then fails for every point.
void Bounds::SetMinMax(Vec3 min, Vec3 max) {
  extents = (max - min) * 0.5f;
  center = min + extents;
}

void Bounds::Encapsulate(Vec3 point) { SetMinMax(eng::Min(Min(), point), eng::Max(Max(), point)); }

// A default box is a point at the origin, so growing one also keeps the origin inside; start from
// the first box or point instead.
void Bounds::Encapsulate(const Bounds& other) {
  SetMinMax(eng::Min(Min(), other.Min()), eng::Max(Max(), other.Max()));
}

bool Bounds::Contains(Vec3 p) const {
  Vec3 lo = Min(), hi = Max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
  Vec3 lo = Min(), hi = Max(), olo = o.Min(), ohi = o.Max();
  return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z &&
         hi.z >= olo.z;
}

Vec3 Bounds::ClosestPoint(Vec3 point) const { return eng::Clamp(point, Min(), Max()); }

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
  // Slabs: intersect the ray's parameter range with each axis's entry and exit.
  distance = 0.0f;
  Vec3 lo = Min(), hi = Max();
  // Starting at 0 ignores what lies behind the origin and gives distance 0 from inside.
  float tNear = 0.0f;
  float tFar = kMaxFloat;
  for (int axis = 0; axis < 3; ++axis) {
    float o = ray.origin[axis], d = ray.direction[axis];
    // A ray parallel to this slab never crosses its faces, and dividing by 0 could give NaN.
    if (d == 0.0f) {
      if (o < lo[axis] || o > hi[axis]) return false;
      continue;
    }
    float t1 = (lo[axis] - o) / d;
    float t2 = (hi[axis] - o) / d;
    // A negative direction meets the high face first.
    if (t1 > t2) std::swap(t1, t2);
    tNear = std::max(tNear, t1);
    tFar = std::min(tFar, t2);
    if (tNear > tFar) return false;
  }
  distance = tNear;
  return true;
}

}  // namespace eng
