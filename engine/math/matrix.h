#pragma once
// 4x4 matrices (glm, column vectors: `a * b` applies b first).
//
// Clip space: view space is left-handed like the world, the camera looking along +z with
// +y up. Projections map it OpenGL-style to normalised device coordinates -1..1 on every
// axis: x right, y up, z = -1 at the near plane and +1 at the far plane.

#include "engine/math/plane.h"
#include "engine/math/types.h"

namespace eng {

// Translation, then rotation, then scale applied to a point: T * R * S.
Mat4 TRS(Vec3 translation, Quat rotation, Vec3 scale);
// The inverse of TRS; a zero scale component maps that axis to 0 instead of dividing by zero.
Mat4 InverseTRS(Vec3 translation, Quat rotation, Vec3 scale);
// The general inverse; a singular matrix gives the zero matrix (never NaN).
Mat4 Inverse(const Mat4& m);
Mat4 Transpose(const Mat4& m);

// m * (p, 1) divided by the resulting w (left undivided when w is 0).
Vec3 MultiplyPoint(const Mat4& m, Vec3 p);
// m * (p, 1) for an affine matrix: the bottom row is ignored.
Vec3 MultiplyPoint3x4(const Mat4& m, Vec3 p);
// m * (v, 0): the upper 3x3 only, so scale is included.
Vec3 MultiplyVector(const Mat4& m, Vec3 v);

// The matrix that mirrors points in `plane`.
Mat4 ReflectionMatrix(const Plane& plane);

// Perspective with a vertical field of view in degrees and aspect = width / height.
Mat4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
Mat4 Orthographic(float left, float right, float bottom, float top, float zNear, float zFar);
// `projection` with its near plane replaced by `viewPlane` (in view space, its front side the
// visible side); the far plane is tilted as little as the new near plane allows.
Mat4 ObliqueNearPlane(const Mat4& projection, Vec4 viewPlane);
// Orthographic over 0..1 in x and y (origin bottom left), depth -1..100.
Mat4 OrthographicUnit();
// Orthographic in pixels of a width x height target: x right from 0, y = 0 at the top and
// `height` at the bottom, depth -1..1.
Mat4 PixelProjection(float width, float height);

}  // namespace eng
