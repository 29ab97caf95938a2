/*
 * Checks planes and rays together: casting a ray against a plane, telling the front from the back,
 * and building a plane from a point or from three points. A plane holds the points where the dot
 * product with its unit normal plus its distance is 0, so a plane at y = 3 facing up has distance
 * -3.
 */
#include "engine/math/plane.h"

#include <gtest/gtest.h>

#include "tests/engine/math/math_expect.h"

namespace eng {
namespace {

using testing::VecNear;

TEST(Plane, RaycastGivesTheSignedDistanceAsItComes) {
  const Plane ground(Vec3(0, 1, 0), 0.0f);      // y = 0, facing up
  // Only the normal is rescaled: the distance stays -3, where dividing it by 2 as well would put
  // the plane at y = 1.5.
  const Plane shelf(Vec3(0, 2, 0), -3.0f);      // y = 3 (the normal is normalised)
  struct Case {
    const char* what;
    Plane plane;
    Ray ray;
    bool hit;
    float enter;
  };
  // A plane behind the origin gives false with a negative distance, and a parallel ray gives false
  // with 0. Lengths are real distances, so a direction of (0, 10, 0) still gives 3, not 0.3.
  const Case cases[] = {
      {"down from above", ground, Ray({0, 5, 0}, {0, -1, 0}), true, 5},
      {"up from below (the back)", ground, Ray({0, -5, 0}, {0, 1, 0}), true, 5},
      {"away from it: behind", ground, Ray({0, 5, 0}, {0, 1, 0}), false, -5},
      {"slanted", ground, Ray({0, 2, 0}, {1, -1, 0}), true, 2.0f * std::sqrt(2.0f)},
      {"slanted away", ground, Ray({0, 2, 0}, {1, 1, 0}), false, -2.0f * std::sqrt(2.0f)},
      {"parallel", ground, Ray({0, 5, 0}, {1, 0, 0}), false, 0},
      {"parallel in the plane", ground, Ray({0, 0, 0}, {0, 0, 1}), false, 0},
      {"offset plane", shelf, Ray({1, 0, 1}, {0, 1, 0}), true, 3},
      {"offset plane behind", shelf, Ray({1, 4, 1}, {0, 1, 0}), false, -1},
      {"unnormalised direction", shelf, Ray({0, 0, 0}, {0, 10, 0}), true, 3},
  };
  for (const auto& c : cases) {
    // No case expects 123, so the output has to be written on a miss too.
    float enter = 123.0f;
    EXPECT_EQ(c.plane.Raycast(c.ray, enter), c.hit) << c.what;
    EXPECT_NEAR(enter, c.enter, 1e-5f) << c.what;
  }
  float enter = 0;
  // The distance is 3 * sqrt(2) along the unit direction, which leads to (0, 3, 3).
  ASSERT_TRUE(shelf.Raycast(Ray({0, 0, 0}, {0, 1, 1}), enter));
  EXPECT_TRUE(VecNear(Ray({0, 0, 0}, {0, 1, 1}).GetPoint(enter), Vec3(0, 3, 3)));
}

TEST(Plane, PointsOnThePlaneAreBehind) {
  const Plane p = Plane::FromNormalAndPoint(Vec3(0, 0, 2), Vec3(5, 5, 1));  // z = 1
  // The normal becomes (0, 0, 1), and minus its dot product with (5, 5, 1) is -1.
  EXPECT_NEAR(p.distance, -1.0f, 1e-6f);
  EXPECT_FALSE(p.InFront(Vec3(9, -3, 1)));
  EXPECT_TRUE(p.InFront(Vec3(0, 0, 1.001f)));
  EXPECT_FALSE(p.InFront(Vec3(0, 0, 0.5f)));
  EXPECT_NEAR(p.SignedDistance(Vec3(7, 7, 4)), 3.0f, 1e-6f);
  EXPECT_NEAR(p.SignedDistance(Vec3(7, 7, -4)), -5.0f, 1e-6f);
  EXPECT_TRUE(VecNear(p.ClosestPoint(Vec3(2, 3, 9)), Vec3(2, 3, 1)));
  // A point on the plane counts as behind, so it shares a side with z = -7.
  EXPECT_TRUE(p.SameSide(Vec3(0, 0, 1), Vec3(0, 0, -7)));
  // Flipping does not bring a point on the plane to the front: the front needs a distance above 0.
  EXPECT_FALSE(p.Flipped().InFront(Vec3(0, 0, 1)));
  EXPECT_TRUE(p.Flipped().InFront(Vec3(0, 0, 0)));
}

TEST(Plane, FromPointsFacesWhereTheWindingCrossPoints) {
  // Seen from -z (looking along +z), a -> b -> c runs clockwise; the plane faces that viewer.
  Plane p = Plane::FromPoints(Vec3(0, 0, 2), Vec3(0, 1, 2), Vec3(1, 0, 2));
  // (b - a) x (c - a) = (0, 1, 0) x (1, 0, 0) = (0, 0, -1).
  EXPECT_TRUE(VecNear(p.normal, Vec3(0, 0, -1)));
  EXPECT_NEAR(p.distance, 2.0f, 1e-6f);
  EXPECT_TRUE(p.InFront(Vec3(0, 0, 0)));
}

TEST(Ray, DirectionIsUnitAndZeroStaysZero) {
  Ray r(Vec3(1, 0, 0), Vec3(0, 0, 5));
  EXPECT_EQ(r.direction, Vec3(0, 0, 1));
  EXPECT_EQ(r.GetPoint(2), Vec3(1, 0, 2));
  // A zero direction cannot be normalised and must stay zero, not turn into NaN; the cast below
  // then treats it as parallel.
  EXPECT_EQ(Ray(Vec3(0), Vec3(0)).direction, Vec3(0));
  float enter = 1;
  EXPECT_FALSE(Plane(Vec3(0, 1, 0), 0).Raycast(Ray(Vec3(0, 1, 0), Vec3(0)), enter));
  EXPECT_EQ(enter, 0.0f);
}

}  // namespace
}  // namespace eng
