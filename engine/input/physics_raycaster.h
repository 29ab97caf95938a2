#pragma once
// The seam through which 3D event cameras ask the physics world for the collider under a
// touch. The physics module implements it and installs itself with
// Input::SetPhysicsRaycaster; tests install a fake.

#include <optional>

#include "engine/math/ray.h"

namespace eng {

class Object;

struct PhysicsHit {
  Object* object = nullptr;  // the collider's own object
  Vec3 point{0.0f};
  float distance = 0.0f;
};

class PhysicsRaycaster {
 public:
  virtual ~PhysicsRaycaster() = default;
  // The nearest collider (triggers included) that the ray meets within `max_distance` on the
  // layers of `layer_mask`; none when it meets nothing.
  virtual std::optional<PhysicsHit> Raycast(const Ray& ray, float max_distance, unsigned layer_mask) = 0;
};

}  // namespace eng
