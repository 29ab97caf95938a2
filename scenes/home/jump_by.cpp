/*
 * Adds a parabola to a straight move, restarting it for each hop.
 */
#include "scenes/home/jump_by.h"

#include <cmath>

eng::Vec3 JumpBy::At(eng::Vec3 p0, eng::Vec2 delta, float height, int jumps, float t) {
  // The fraction of the current hop: 2 jumps at t = 0.25 give f = 0.5, the full height; at t = 1,
  // f is 0.
  const float f = static_cast<float>(jumps) * t - std::floor(static_cast<float>(jumps) * t);
  return eng::Vec3(p0.x + delta.x * t, p0.y + delta.y * t + 4.0f * height * f * (1.0f - f), p0.z);
}
