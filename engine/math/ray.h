#pragma once

#include "engine/math/vector.h"

namespace eng {

// A half-line. The direction is normalised on construction (a zero direction stays zero).
struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};

  Ray() = default;
  Ray(Vec3 origin_, Vec3 direction_) : origin(origin_), direction(Normalize(direction_)) {}

  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace eng
