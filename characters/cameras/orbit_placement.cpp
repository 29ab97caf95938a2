/*
 * Computes the level orbit offset and applies one placement step, position before view, because
 * the direction to look in depends on where the camera now stands.
 */
#include "characters/cameras/orbit_placement.h"

#include <cmath>

#include "engine/math/vector.h"

namespace characters {

eng::Vec3 OrbitOffset(float distance, float angle_degrees) {
  const float a = angle_degrees * 3.14159265358979f / 180.0f;
  return eng::Vec3(distance * std::cos(a), 0, -distance * std::sin(a));
}

eng::Vec3 PlaceOrbit(eng::Transform& camera, const eng::Vec3* goal, eng::Vec3 look, eng::Vec3 last_look, bool smooth,
                     float t) {
  if (goal) camera.SetPosition(smooth ? eng::Lerp(camera.Position(), *goal, t) : *goal);
  // At `t` 0.25 the view covers a quarter of the remaining gap.
  const eng::Vec3 seen = smooth ? eng::Lerp(last_look, look, t) : look;
  camera.LookAt(seen, eng::Vec3(0, 1, 0));
  return seen;
}

}  // namespace characters
