#pragma once
// Box, sphere and capsule colliders. Sizes are in the object's local units: a box scales
// with each axis of the object's lossy scale, a sphere's radius with the largest axis, a
// capsule's radius with the larger of its two cross axes and its height with its own.

#include "engine/physics/collider.h"

namespace eng {

class BoxCollider : public Collider {
  ENG_COMPONENT(BoxCollider, Collider)
 public:
  static void Describe(TypeBuilder<BoxCollider>& b);

  Vec3 Center() const { return center_; }
  void SetCenter(Vec3 c);
  // Any component may be 0: a zero-thickness box still stops rays on its plane.
  Vec3 Size() const { return size_; }
  void SetSize(Vec3 s);

 protected:
  bool PlaceShape(const Placement& p) override;
  Bounds ShapeBounds() const override;
  bool RayTest(const Ray& ray, float max_distance, RaycastHit& hit) const override;
  float DistanceTo(Vec3 point, float limit) const override;
  SimShape MakeSimShape(bool on_moving_body) const override;
  void SimFrame(Vec3& position, Quat& rotation) const override;

 private:
  Vec3 center_{0.0f};
  Vec3 size_{1.0f};
  // placed
  Vec3 world_center_{0.0f};
  Quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 half_{0.5f};
};

class SphereCollider : public Collider {
  ENG_COMPONENT(SphereCollider, Collider)
 public:
  static void Describe(TypeBuilder<SphereCollider>& b);

  Vec3 Center() const { return center_; }
  void SetCenter(Vec3 c);
  float Radius() const { return radius_; }
  void SetRadius(float r);

 protected:
  bool PlaceShape(const Placement& p) override;
  Bounds ShapeBounds() const override;
  bool RayTest(const Ray& ray, float max_distance, RaycastHit& hit) const override;
  float DistanceTo(Vec3 point, float limit) const override;
  SimShape MakeSimShape(bool on_moving_body) const override;
  void SimFrame(Vec3& position, Quat& rotation) const override;

 private:
  Vec3 center_{0.0f};
  float radius_ = 0.5f;
  Vec3 world_center_{0.0f};
  Quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  float world_radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
  ENG_COMPONENT(CapsuleCollider, Collider)
 public:
  static void Describe(TypeBuilder<CapsuleCollider>& b);

  enum Axis { kX = 0, kY = 1, kZ = 2 };

  Vec3 Center() const { return center_; }
  void SetCenter(Vec3 c);
  float Radius() const { return radius_; }
  void SetRadius(float r);
  // The whole length, end caps included; below twice the radius it is a sphere.
  float Height() const { return height_; }
  void SetHeight(float h);
  int Direction() const { return direction_; }
  void SetDirection(int axis);

 protected:
  bool PlaceShape(const Placement& p) override;
  Bounds ShapeBounds() const override;
  bool RayTest(const Ray& ray, float max_distance, RaycastHit& hit) const override;
  float DistanceTo(Vec3 point, float limit) const override;
  SimShape MakeSimShape(bool on_moving_body) const override;
  void SimFrame(Vec3& position, Quat& rotation) const override;

 private:
  Vec3 center_{0.0f};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = kY;
  Vec3 world_center_{0.0f};
  Quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 end_a_{0.0f}, end_b_{0.0f};  // the segment the capsule surrounds
  float world_radius_ = 0.5f;
};

}  // namespace eng
