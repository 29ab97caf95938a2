#include "engine/math/matrix.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/math/quaternion.h"
#include "engine/math/scalar.h"

namespace eng {
namespace {

float SafeReciprocal(float s) { return s == 0.0f ? 0.0f : 1.0f / s; }

}  // namespace

Mat4 TRS(Vec3 translation, Quat rotation, Vec3 scale) {
  Mat4 m = glm::mat4_cast(Normalize(rotation));
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = Vec4(translation, 1.0f);
  return m;
}

Mat4 InverseTRS(Vec3 translation, Quat rotation, Vec3 scale) {
  Vec3 inv(SafeReciprocal(scale.x), SafeReciprocal(scale.y), SafeReciprocal(scale.z));
  Mat4 m = glm::transpose(glm::mat4_cast(Normalize(rotation)));  // inverse rotation as rows
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) m[col][row] *= inv[row];
  }
  m[3] = Vec4(-Vec3(m * Vec4(translation, 0.0f)), 1.0f);
  return m;
}

Mat4 Inverse(const Mat4& m) {
  float det = glm::determinant(m);
  if (det == 0.0f || !std::isfinite(det)) return Mat4(0.0f);
  return glm::inverse(m);
}

Mat4 Transpose(const Mat4& m) { return glm::transpose(m); }

Vec3 MultiplyPoint(const Mat4& m, Vec3 p) {
  Vec4 r = m * Vec4(p, 1.0f);
  if (r.w == 0.0f) return Vec3(r);
  return Vec3(r) / r.w;
}

Vec3 MultiplyPoint3x4(const Mat4& m, Vec3 p) { return Vec3(m[0]) * p.x + Vec3(m[1]) * p.y + Vec3(m[2]) * p.z + Vec3(m[3]); }

Vec3 MultiplyVector(const Mat4& m, Vec3 v) { return Vec3(m[0]) * v.x + Vec3(m[1]) * v.y + Vec3(m[2]) * v.z; }

Mat4 ReflectionMatrix(const Plane& plane) {
  // p' = p - 2 (n·p + d) n
  Vec3 n = plane.normal;
  float d = plane.distance;
  Mat4 m(1.0f);
  for (int col = 0; col < 3; ++col) {
    for (int row = 0; row < 3; ++row) m[col][row] -= 2.0f * n[row] * n[col];
  }
  m[3] = Vec4(-2.0f * d * n, 1.0f);
  return m;
}

Mat4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
  return glm::perspectiveLH_NO(fovYDegrees * kDeg2Rad, aspect, zNear, zFar);
}

Mat4 Orthographic(float left, float right, float bottom, float top, float zNear, float zFar) {
  return glm::orthoLH_NO(left, right, bottom, top, zNear, zFar);
}

Mat4 ObliqueNearPlane(const Mat4& projection, Vec4 viewPlane) {
  // Near clip is z + w >= 0, i.e. (row2 + row3)·v >= 0. Make that row a positive multiple of
  // the plane, choosing the multiple that keeps the far corner Q of the frustum (on the
  // plane's side) on the far plane w - z = 0.
  Vec4 q = Inverse(projection) * Vec4(Sign(viewPlane.x), Sign(viewPlane.y), 1.0f, 1.0f);
  Vec4 row3(projection[0][3], projection[1][3], projection[2][3], projection[3][3]);
  float denom = glm::dot(viewPlane, q);
  if (denom == 0.0f) return projection;  // the plane holds that corner: nothing to clip by
  Vec4 row2 = viewPlane * (2.0f * glm::dot(row3, q) / denom) - row3;
  Mat4 m = projection;
  for (int col = 0; col < 4; ++col) m[col][2] = row2[col];
  return m;
}

Mat4 OrthographicUnit() { return Orthographic(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 100.0f); }

Mat4 PixelProjection(float width, float height) {
  return Orthographic(0.0f, width, height, 0.0f, -1.0f, 1.0f);
}

}  // namespace eng
