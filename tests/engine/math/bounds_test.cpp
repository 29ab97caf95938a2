/*
 * Checks an axis-aligned 3D box and a 2D rectangle on small shapes worked out by hand, mostly at
 * their edges. The two follow different edge rules: the box holds its maximum faces and counts
 * touching boxes as intersecting, while the rectangle leaves out its maximum edges and shares
 * nothing with a neighbour it only touches. Larger case lists sit in tables run by one loop, which
 * prints the input or a label on failure.
 */
#include "engine/math/bounds.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/rect.h"
#include "tests/engine/math/math_expect.h"

namespace eng {
namespace {

using testing::VecNear;

TEST(Bounds, ContainmentIsInclusiveOnEveryFace) {
  const Bounds box(Vec3(1, 2, 3), Vec3(2, 4, 6));  // min (0,0,0), max (2,4,6)
  EXPECT_EQ(box.Min(), Vec3(0, 0, 0));
  EXPECT_EQ(box.Max(), Vec3(2, 4, 6));
  EXPECT_EQ(box.Size(), Vec3(2, 4, 6));
  // These are the floats directly next to 2 and 0, so the two cases built on them fail if Contains
  // allows even the smallest tolerance.
  const float above2 = std::nextafter(2.0f, 3.0f), below0 = std::nextafter(0.0f, -1.0f);
  struct Case {
    Vec3 p;
    bool inside;
  };
  const Case cases[] = {
      {{0, 0, 0}, true},      {{2, 4, 6}, true},       {{2, 2, 3}, true},      {{1, 0, 3}, true},
      {{1, 2, 6}, true},      {{0, 4, 0}, true},       {{above2, 2, 3}, false}, {{1, below0, 3}, false},
      {{1, 2, 6.001f}, false}, {{-1, 2, 3}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(box.Contains(c.p), c.inside) << c.p.x << " " << c.p.y << " " << c.p.z;
  // A flat box still holds its own points.
  EXPECT_TRUE(Bounds(Vec3(1), Vec3(0)).Contains(Vec3(1)));
}

TEST(Bounds, GrowByAnAmountAndToEnclose) {
  Bounds box = Bounds::FromMinMax(Vec3(0), Vec3(2));
  // The amount is the total growth per axis, split between the two sides: 1 moves each face by
  // 0.5, so 0..2 becomes -0.5..2.5.
  box.Expand(1.0f);
  EXPECT_TRUE(VecNear(box.Min(), Vec3(-0.5f)));
  EXPECT_TRUE(VecNear(box.Max(), Vec3(2.5f)));
  // Each axis stretches on its own: x pulls the maximum to 5, z pulls the minimum to -3, and y = 0
  // already lies inside.
  box.Encapsulate(Vec3(5, 0, -3));
  EXPECT_TRUE(VecNear(box.Min(), Vec3(-0.5f, -0.5f, -3)));
  EXPECT_TRUE(VecNear(box.Max(), Vec3(5, 2.5f, 2.5f)));
  EXPECT_TRUE(box.Contains(Vec3(5, 0, -3)));
  // This box is given by centre and size, so it spans y 9..11 and lifts the maximum y from 2.5 to
  // 11.
  box.Encapsulate(Bounds(Vec3(0, 10, 0), Vec3(2)));
  EXPECT_TRUE(VecNear(box.Max(), Vec3(5, 11, 2.5f)));
  // Enclosing starts from the box as it is: a default box keeps the origin.
  Bounds fresh;
  fresh.Encapsulate(Vec3(1, 1, 1));
  EXPECT_EQ(fresh.Min(), Vec3(0));
}

TEST(Bounds, IntersectsAndClosestPoint) {
  const Bounds a = Bounds::FromMinMax(Vec3(0), Vec3(1));
  EXPECT_TRUE(a.Intersects(Bounds::FromMinMax(Vec3(1, 0, 0), Vec3(2, 1, 1))));  // touching
  EXPECT_TRUE(a.Intersects(Bounds::FromMinMax(Vec3(0.5f), Vec3(3))));
  EXPECT_FALSE(a.Intersects(Bounds::FromMinMax(Vec3(1.01f, 0, 0), Vec3(2, 1, 1))));
  // Each coordinate is clamped separately: 3 becomes 1, 0.5 stays, -2 becomes 0. An inside point
  // comes back unchanged.
  EXPECT_EQ(a.ClosestPoint(Vec3(3, 0.5f, -2)), Vec3(1, 0.5f, 0));
  EXPECT_EQ(a.ClosestPoint(Vec3(0.5f)), Vec3(0.5f));
}

TEST(Bounds, IntersectRay) {
  const Bounds box = Bounds::FromMinMax(Vec3(-1), Vec3(1));
  struct Case {
    const char* what;
    Ray ray;
    bool hit;
    float distance;
  };
  // Distances are measured along a unit direction: the slanted ray meets the box at (-1, -1, 0),
  // which is 2 * sqrt(2) from its start.
  const Case cases[] = {
      {"head on", Ray({0, 0, -5}, {0, 0, 1}), true, 4},
      {"slanted", Ray({-3, -3, 0}, {1, 1, 0}), true, 2.0f * std::sqrt(2.0f)},
      {"from inside", Ray({0.5f, 0, 0}, {1, 0, 0}), true, 0},
      {"pointing away", Ray({0, 0, -5}, {0, 0, -1}), false, 0},
      {"passing by", Ray({0, 2, -5}, {0, 0, 1}), false, 0},
      {"grazing a face", Ray({0, 1, -5}, {0, 0, 1}), true, 4},
      {"parallel outside a slab", Ray({2, 0, -5}, {0, 0, 1}), false, 0},
  };
  for (const auto& c : cases) {
    // Starts at a value no case expects, so a miss must write 0 and not leave the output alone.
    float d = -9;
    EXPECT_EQ(box.IntersectRay(c.ray, d), c.hit) << c.what;
    EXPECT_NEAR(d, c.distance, 1e-5f) << c.what;
  }
}

TEST(Rect, EdgesContainmentAndIntersection) {
  const Rect r(10, 20, 30, 40);
  EXPECT_EQ(r.XMax(), 40);
  EXPECT_EQ(r.YMax(), 60);
  EXPECT_EQ(r.Center(), Vec2(25, 40));
  EXPECT_TRUE(r.Contains(Vec2(10, 20)));   // the minimum edges are in
  EXPECT_FALSE(r.Contains(Vec2(40, 30)));  // the maximum edges are out
  EXPECT_FALSE(r.Contains(Vec2(20, 60)));
  EXPECT_TRUE(r.Contains(Vec2(39.9f, 59.9f)));
  const Rect flipped(40, 60, -30, -40);  // the same area given from the other corner
  // With negative sizes the smaller corner has to be worked out: 40 - 30 = 10 and 60 - 40 = 20.
  EXPECT_EQ(flipped.Min(), r.Min());
  EXPECT_TRUE(flipped.Contains(Vec2(10, 20)));

  EXPECT_FALSE(r.Overlaps(Rect(40, 20, 5, 5)));  // touching edges share no area
  EXPECT_FALSE(Intersection(r, Rect(40, 20, 5, 5)).has_value());
  EXPECT_TRUE(r.Overlaps(Rect(35, 55, 10, 10)));
  // x overlaps over 35..40 and y over 55..60, which leaves 5 by 5.
  EXPECT_EQ(Intersection(r, Rect(35, 55, 10, 10)), Rect(35, 55, 5, 5));
  EXPECT_EQ(Intersection(r, Rect(0, 0, 100, 100)), r);
  // The flipped input overlaps by its real edges, so x runs 10..15 and y 20..25.
  EXPECT_EQ(Intersection(flipped, Rect(0, 0, 15, 25)), Rect(10, 20, 5, 5));
}

}  // namespace
}  // namespace eng
