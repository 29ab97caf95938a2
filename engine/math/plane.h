#pragma once
// A plane n·p + d = 0 with unit normal n. A point is in front when n·p + d > 0;
// points on the plane count as behind.

#include "engine/math/ray.h"

namespace eng {

struct Plane {
  Vec3 normal{0.0f, 1.0f, 0.0f};
  float distance = 0.0f;

  Plane() = default;
  // The normal is normalised; the distance is taken as given.
  Plane(Vec3 normal_, float distance_) : normal(Normalize(normal_)), distance(distance_) {}

  static Plane FromNormalAndPoint(Vec3 normal, Vec3 point);
  // The plane through a, b, c facing where (b - a) x (c - a) points.
  static Plane FromPoints(Vec3 a, Vec3 b, Vec3 c);

  float SignedDistance(Vec3 point) const { return Dot(normal, point) + distance; }
  bool InFront(Vec3 point) const { return SignedDistance(point) > 0.0f; }
  bool SameSide(Vec3 a, Vec3 b) const { return InFront(a) == InFront(b); }
  Vec3 ClosestPoint(Vec3 point) const { return point - normal * SignedDistance(point); }
  Plane Flipped() const;

  // Where the ray's line meets the plane. `enter` is the signed distance along the ray:
  // negative when the plane is behind the origin, 0 when the ray runs parallel.
  // True only when the plane is met ahead of the origin.
  bool Raycast(const Ray& ray, float& enter) const;
};

}  // namespace eng
