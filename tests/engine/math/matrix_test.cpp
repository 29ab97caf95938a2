/*
 * Checks the 4x4 matrix helpers by sending points through them and comparing with results worked
 * out another way. It covers composing and inverting transforms, the projections, mirroring in a
 * plane and replacing the near plane of a projection. The projections look along +z and map depth
 * to -1..1, and the later tests build on that range.
 */
#include "engine/math/matrix.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/quaternion.h"
#include "tests/engine/math/math_expect.h"

namespace eng {
namespace {

using testing::VecNear;

// Rejects infinities as well as NaN, since dividing by a zero scale can give either.
bool AllFinite(const Mat4& m) {
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      if (!std::isfinite(m[c][r])) return false;
    }
  }
  return true;
}

TEST(Matrix, TrsScalesThenRotatesThenTranslates) {
  // Unequal scales and a turn about all three axes make a wrong order of steps show up in the
  // result.
  Vec3 t(1, 2, 3), s(2, 3, 4);
  Quat q = QuatFromEuler(Vec3(10, 20, 30));
  Mat4 m = TRS(t, q, s);
  Vec3 p(0.5f, -1, 2);
  EXPECT_TRUE(VecNear(MultiplyPoint(m, p), t + Rotate(q, s * p)));
  // The 3x4 form must agree with the full one for a transform without perspective.
  EXPECT_TRUE(VecNear(MultiplyPoint3x4(m, p), t + Rotate(q, s * p)));
  EXPECT_TRUE(VecNear(MultiplyVector(m, p), Rotate(q, s * p)));  // scale included, no translation
  // Undoing the transform has to bring the point back, both from the parts and from the finished
  // matrix.
  EXPECT_TRUE(VecNear(MultiplyPoint(InverseTRS(t, q, s), MultiplyPoint(m, p)), p));
  EXPECT_TRUE(VecNear(MultiplyPoint(Inverse(m), MultiplyPoint(m, p)), p));
  EXPECT_TRUE(VecNear(MultiplyPoint(Transpose(Transpose(m)), p), MultiplyPoint(m, p)));
}

TEST(Matrix, ZeroScaleInvertsWithoutNaN) {
  // A zero scale on y has no true inverse. Undoing the move and the turn leaves (4, 0, 2), and
  // dividing by the scales 1 and 2 gives x = 4 and z = 1.
  Mat4 inv = InverseTRS(Vec3(1, 2, 3), QuatAngleAxis(30, Vec3(0, 1, 0)), Vec3(1, 0, 2));
  EXPECT_TRUE(AllFinite(inv));
  Vec3 local = MultiplyPoint(inv, Vec3(1, 2, 3) + Rotate(QuatAngleAxis(30, Vec3(0, 1, 0)), Vec3(4, 0, 2)));
  EXPECT_TRUE(VecNear(local, Vec3(4, 0, 1)));  // the squashed axis reads 0
  // The general inverse has no parts to work from, so a singular matrix gives all zeros.
  Mat4 singular = Inverse(TRS(Vec3(1), QuatIdentity(), Vec3(0, 1, 1)));
  EXPECT_TRUE(AllFinite(singular));
  EXPECT_EQ(singular, Mat4(0.0f));
}

TEST(Matrix, PerspectiveMapsNearToMinusOneAndFarToOne) {
  Mat4 p = Perspective(90.0f, 2.0f, 1.0f, 100.0f);
  // Visible points have positive z, and MultiplyPoint includes the divide by w, without which the
  // depth would not come out as -1 and 1.
  EXPECT_TRUE(VecNear(MultiplyPoint(p, Vec3(0, 0, 1)), Vec3(0, 0, -1)));
  EXPECT_TRUE(VecNear(MultiplyPoint(p, Vec3(0, 0, 100)), Vec3(0, 0, 1)));
  // 90 degrees vertically: the top edge at distance d is at y = d; the aspect widens x.
  EXPECT_TRUE(VecNear(MultiplyPoint(p, Vec3(20, 10, 10)), Vec3(1, 1, MultiplyPoint(p, Vec3(0, 0, 10)).z)));
  EXPECT_GT(MultiplyPoint(p, Vec3(0, 0, 50)).z, MultiplyPoint(p, Vec3(0, 0, 10)).z);
  Mat4 o = Orthographic(-2, 2, -1, 1, 0.5f, 10);
  // Opposite corners of the view box go to opposite corners of the -1..1 cube, which pins the
  // argument order: left, right, bottom, top, near, far.
  EXPECT_TRUE(VecNear(MultiplyPoint(o, Vec3(-2, -1, 0.5f)), Vec3(-1, -1, -1)));
  EXPECT_TRUE(VecNear(MultiplyPoint(o, Vec3(2, 1, 10)), Vec3(1, 1, 1)));
}

TEST(Matrix, PixelAndUnitProjections) {
  const float w = 200, h = 100;
  Mat4 px = PixelProjection(w, h);
  // Pixel y grows downwards while projected y grows upwards, so the projection flips y.
  EXPECT_TRUE(VecNear(MultiplyPoint(px, Vec3(0, 0, 0)), Vec3(-1, 1, 0)));  // top left
  EXPECT_TRUE(VecNear(MultiplyPoint(px, Vec3(w, h, 0)), Vec3(1, -1, 0)));  // bottom right
  // A stamp at (u W, (1 - v) H) lands on texel row v H (rows counted from the bottom).
  for (float v : {0.0f, 0.25f, 0.9f}) {
    // For v = 0.25 and H = 100 the pixel y is 75, which projects to -0.5; mapping that back to
    // rows gives 25 = v H.
    Vec3 ndc = MultiplyPoint(px, Vec3(0.5f * w, (1 - v) * h, 0));
    EXPECT_NEAR((ndc.y + 1) * 0.5f * h, v * h, 1e-3f) << v;
  }
  Mat4 unit = OrthographicUnit();
  // The expected depth comes from the projection itself, so only x and y are pinned here.
  EXPECT_TRUE(VecNear(MultiplyPoint(unit, Vec3(0, 0, 0)), Vec3(-1, -1, MultiplyPoint(unit, Vec3(0)).z)));
  EXPECT_TRUE(VecNear(Vec2(MultiplyPoint(unit, Vec3(1, 1, 0))), Vec2(1, 1)));
  // Depths from -1 to 100 must all stay inside the clip range, or flat content drawn there would
  // vanish.
  for (float z : {-1.0f, 0.0f, 10.0f, 100.0f}) {
    float nz = MultiplyPoint(unit, Vec3(0.5f, 0.5f, z)).z;
    EXPECT_TRUE(nz >= -1.0001f && nz <= 1.0001f) << z;
  }
}

TEST(Matrix, ReflectionMirrorsInThePlane) {
  Mat4 m = ReflectionMatrix(Plane(Vec3(0, 1, 0), -1.0f));  // y = 1
  // y = 4 is 3 above the plane and lands 3 below it, at -2. A direction, two lines down, ignores
  // the plane's offset and only flips its y.
  EXPECT_TRUE(VecNear(MultiplyPoint(m, Vec3(3, 4, 5)), Vec3(3, -2, 5)));
  EXPECT_TRUE(VecNear(MultiplyPoint(m, Vec3(3, 1, 5)), Vec3(3, 1, 5)));
  EXPECT_TRUE(VecNear(MultiplyVector(m, Vec3(0, 1, 1)), Vec3(0, -1, 1)));
  Plane tilted = Plane::FromNormalAndPoint(Vec3(1, 2, 3), Vec3(1, 0, -1));
  Mat4 r = ReflectionMatrix(tilted);
  Vec3 p(0.3f, 4, -2);
  // On a tilted plane the mirrored point has the opposite signed distance, and mirroring twice
  // returns the start.
  EXPECT_NEAR(tilted.SignedDistance(MultiplyPoint(r, p)), -tilted.SignedDistance(p), 1e-4f);
  EXPECT_TRUE(VecNear(MultiplyPoint(r, MultiplyPoint(r, p)), p));
}

TEST(Matrix, ObliqueNearPlaneClipsAtTheGivenPlane) {
  Mat4 base = Perspective(60.0f, 1.5f, 0.3f, 1000.0f);
  // A tilted plane in front of the camera, its front side facing away from it.
  Vec3 n = Normalize(Vec3(0, 0.3f, 1));
  Vec3 onPlane(0, 0, 5);
  // The plane holds the points where Dot(n, p) + w = 0, so w is minus the dot product of the
  // normal with a known point.
  Vec4 plane(n, -Dot(n, onPlane));
  Mat4 m = ObliqueNearPlane(base, plane);
  for (Vec2 xy : {Vec2(0, 0), Vec2(1, 0.5f), Vec2(-1.5f, -1)}) {
    float z = (-plane.w - n.y * xy.y - n.x * xy.x) / n.z;  // a point of the plane
    Vec3 p(xy, z);
    // The given plane takes over the role of the near plane, so its points must project to depth
    // -1.
    EXPECT_NEAR(MultiplyPoint(m, p).z, -1.0f, 1e-3f) << xy.x << " " << xy.y;
    // x and y project as before.
    EXPECT_TRUE(VecNear(Vec2(MultiplyPoint(m, p)), Vec2(MultiplyPoint(base, p)), 1e-4f));
  }
  // Beyond the plane, depth must rise above -1 without passing 1, or visible points would be
  // clipped at the far end.
  float inFront = MultiplyPoint(m, Vec3(0, 0, 20)).z;
  EXPECT_GT(inFront, -1.0f);
  EXPECT_LE(inFront, 1.0f);
  EXPECT_LT(MultiplyPoint(m, Vec3(0, 0, 4)).z, -1.0f);  // between camera and plane: clipped
}

}  // namespace
}  // namespace eng
