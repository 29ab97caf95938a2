/*
 * Point tests for flat areas: OverlapPoint takes a world point into the object's local frame,
 * removes the offset and passes it to the ContainsLocal of the derived shape.
 */
#include "engine/physics/collider_2d.h"

#include <cmath>

#include "engine/core/object.h"

namespace eng {
namespace {

// Whether p lies on the segment a-b (within a small tolerance of its length).
bool OnSegment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a, ap = p - a;
  const float cross = ab.x * ap.y - ab.y * ap.x;
  const float len2 = ab.x * ab.x + ab.y * ab.y;
  // The cross is p's distance from the line times the length of a-b, so a segment longer than 1
  // allows a distance of 1e-5 of its length.
  if (std::abs(cross) > 1e-5f * std::max(len2, 1.0f)) return false;
  const float t = ab.x * ap.x + ab.y * ap.y;
  return t >= 0.0f && t <= len2;
}

}  // namespace

void Collider2D::Describe(TypeBuilder<Collider2D>& b) { b.Field("offset", &Collider2D::offset); }

bool Collider2D::OverlapPoint(Vec2 world) const {
  if (!IsActiveAndEnabled()) return false;
  const Vec3 local = GetTransform().InverseTransformPoint(Vec3(world, GetTransform().Position().z));
  return ContainsLocal(Vec2(local.x, local.y) - offset);
}

void BoxCollider2D::Describe(TypeBuilder<BoxCollider2D>& b) { b.Field("size", &BoxCollider2D::size); }

bool BoxCollider2D::ContainsLocal(Vec2 p) const {
  // Taking the absolute size lets a negative size enclose the same area as a positive one.
  return std::abs(p.x) <= std::abs(size.x) / 2 && std::abs(p.y) <= std::abs(size.y) / 2;
}

void CircleCollider2D::Describe(TypeBuilder<CircleCollider2D>& b) { b.Field("radius", &CircleCollider2D::radius); }

bool CircleCollider2D::ContainsLocal(Vec2 p) const { return p.x * p.x + p.y * p.y <= radius * radius; }

void PolygonCollider2D::Describe(TypeBuilder<PolygonCollider2D>& b) { b.Field("points", &PolygonCollider2D::points); }

bool PolygonCollider2D::ContainsLocal(Vec2 p) const {
  const std::size_t n = points.size();
  if (n < 3) return false;
  bool inside = false;
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const Vec2 a = points[i], b = points[j];
    if (OnSegment(p, a, b)) return true;
    // Even-odd rule: each edge crossed to the right of p flips the result. The first test fails
    // for level edges, so the division is never by zero, and it counts a corner shared by two
    // edges consistently.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

}  // namespace eng
