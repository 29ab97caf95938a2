#pragma once
// 2D colliders: flat areas in the x-y plane of their object, used for point tests (hit
// areas of canvas images), not simulated. A point is inside when it lies in the area in
// the object's local frame; points on the outline count as inside.

#include <vector>

#include "engine/core/component.h"
#include "engine/math/types.h"

namespace eng {

class Collider2D : public Component {
  ENG_COMPONENT(Collider2D, Component)
 public:
  static void Describe(TypeBuilder<Collider2D>& b);

  Vec2 offset{0.0f};  // of the area from the object's origin, local units

  // Whether the world point (its x and y, taken on the object's plane) lies in the area;
  // false while disabled or inactive.
  bool OverlapPoint(Vec2 world) const;

 protected:
  // The test in local units, `offset` already taken off; the base encloses nothing.
  virtual bool ContainsLocal(Vec2 /*local*/) const { return false; }
};

class BoxCollider2D : public Collider2D {
  ENG_COMPONENT(BoxCollider2D, Collider2D)
 public:
  static void Describe(TypeBuilder<BoxCollider2D>& b);
  Vec2 size{1.0f, 1.0f};

 protected:
  bool ContainsLocal(Vec2 local) const override;
};

class CircleCollider2D : public Collider2D {
  ENG_COMPONENT(CircleCollider2D, Collider2D)
 public:
  static void Describe(TypeBuilder<CircleCollider2D>& b);
  float radius = 0.5f;

 protected:
  bool ContainsLocal(Vec2 local) const override;
};

// A closed outline through the points in order (either winding; fewer than three points
// enclose nothing).
class PolygonCollider2D : public Collider2D {
  ENG_COMPONENT(PolygonCollider2D, Collider2D)
 public:
  static void Describe(TypeBuilder<PolygonCollider2D>& b);
  std::vector<Vec2> points;

 protected:
  bool ContainsLocal(Vec2 local) const override;
};

}  // namespace eng
