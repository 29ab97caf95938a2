// 2D colliders: point containment in the object's frame (moved, scaled, offset), edges
// inside, the disabled collider, and polygons of either winding.

#include "engine/physics/collider_2d.h"

#include <gtest/gtest.h>

#include "engine/testing/engine_test.h"

namespace {

class Collider2DTest : public eng::testing::EngineTest {};

TEST_F(Collider2DTest, ABoxTestsInItsObjectsFrameWithItsOffset) {
  eng::Object* o = rt().CreateObject("box");
  o->GetTransform().SetPosition(eng::Vec3(100, 50, 3));
  o->GetTransform().SetLocalScale(eng::Vec3(2, 1, 1));
  auto* box = o->AddComponent<eng::BoxCollider2D>();
  box->size = eng::Vec2(10, 20);
  box->offset = eng::Vec2(5, 0);
  struct Case {
    eng::Vec2 world;
    bool inside;
  };
  const Case cases[] = {
      {{110, 50}, true},   // the centre: 100 + 2 x 5
      {{100, 60}, true},   // on the left and top edges
      {{120, 40}, true},   // right and bottom corner
      {{99.9f, 50}, false},
      {{121, 50}, false},  // the scale doubles the width to 20
      {{110, 60.5f}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(box->OverlapPoint(c.world), c.inside) << c.world.x << "," << c.world.y;
  box->SetEnabled(false);
  EXPECT_FALSE(box->OverlapPoint(eng::Vec2(110, 50)));
}

TEST_F(Collider2DTest, ACircleAndPolygonsOfEitherWinding) {
  auto* circle = rt().CreateObject("circle")->AddComponent<eng::CircleCollider2D>();
  circle->radius = 5;
  EXPECT_TRUE(circle->OverlapPoint(eng::Vec2(3, 4)));
  EXPECT_FALSE(circle->OverlapPoint(eng::Vec2(3.1f, 4)));

  auto* poly = rt().CreateObject("poly")->AddComponent<eng::PolygonCollider2D>();
  const std::vector<eng::Vec2> l_shape{{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};
  for (bool reversed : {false, true}) {
    poly->points = l_shape;
    if (reversed) std::reverse(poly->points.begin(), poly->points.end());
    EXPECT_TRUE(poly->OverlapPoint(eng::Vec2(5, 15)));
    EXPECT_TRUE(poly->OverlapPoint(eng::Vec2(15, 5)));
    EXPECT_FALSE(poly->OverlapPoint(eng::Vec2(15, 15))) << "the notch";
    EXPECT_TRUE(poly->OverlapPoint(eng::Vec2(15, 10))) << "on the notch's edge";
    EXPECT_TRUE(poly->OverlapPoint(eng::Vec2(0, 20))) << "a corner";
  }
  poly->points = {{0, 0}, {10, 0}};
  EXPECT_FALSE(poly->OverlapPoint(eng::Vec2(5, 0))) << "two points enclose nothing";
}

}  // namespace
