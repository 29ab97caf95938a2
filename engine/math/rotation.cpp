#include "engine/math/rotation.h"

#include <cmath>

namespace eng {
namespace {
float Wrap360(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a < 0.0f) a += 360.0f;
  if (a >= 360.0f) a -= 360.0f;
  return a;
}
}  // namespace

Quat QuatAngleAxis(float degrees, Vec3 axis) {
  float len = glm::length(axis);
  if (len <= 0.0f) return QuatIdentity();
  return glm::angleAxis(degrees * kDeg2Rad, axis / len);
}

Quat QuatFromEuler(Vec3 d) {
  Quat qx = QuatAngleAxis(d.x, Vec3(1, 0, 0));
  Quat qy = QuatAngleAxis(d.y, Vec3(0, 1, 0));
  Quat qz = QuatAngleAxis(d.z, Vec3(0, 0, 1));
  return qy * qx * qz;
}

Vec3 EulerFromQuat(Quat q) {
  // R = Ry * Rx * Rz. Element m[col][row] in glm; we need r(row, col).
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto r = [&](int row, int col) { return m[col][row]; };
  // For R = Ry Rx Rz: r(1,2) = -sin(x).
  float sx = -r(1, 2);
  sx = std::fmax(-1.0f, std::fmin(1.0f, sx));
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.9999995f) {
    y = std::atan2(r(0, 2), r(2, 2));
    z = std::atan2(r(1, 0), r(1, 1));
  } else {
    // Gimbal lock: put the whole turn into y.
    z = 0.0f;
    y = std::atan2(-r(2, 0), r(0, 0));
  }
  return Vec3(Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg));
}

}  // namespace eng
