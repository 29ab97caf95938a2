#pragma once
// An axis-aligned box held as centre and half-size. Containment and intersection are
// inclusive on every face.

#include "engine/math/ray.h"

namespace eng {

struct Bounds {
  Vec3 center{0.0f};
  Vec3 extents{0.0f};  // half the size

  Bounds() = default;
  Bounds(Vec3 center_, Vec3 size) : center(center_), extents(size * 0.5f) {}

  static Bounds FromMinMax(Vec3 min, Vec3 max);

  Vec3 Min() const { return center - extents; }
  Vec3 Max() const { return center + extents; }
  Vec3 Size() const { return extents * 2.0f; }
  void SetMinMax(Vec3 min, Vec3 max);

  // Grows the size by `amount` on every axis (each face moves out by amount / 2).
  void Expand(float amount) { extents += Vec3(amount * 0.5f); }
  void Expand(Vec3 amount) { extents += amount * 0.5f; }
  // Grows just enough to hold the point or box.
  void Encapsulate(Vec3 point);
  void Encapsulate(const Bounds& other);

  bool Contains(Vec3 point) const;
  bool Intersects(const Bounds& other) const;
  // The point of the box nearest to `point` (the point itself when inside).
  Vec3 ClosestPoint(Vec3 point) const;
  // Distance along the ray to where it enters the box; 0 when the origin is inside or on a miss.
  bool IntersectRay(const Ray& ray, float& distance) const;
};

}  // namespace eng
