// The advanced image's hit tests through the canvas event system's ray casts: the sprite's
// triangles (an edge point hits), a 2D collider, a scaled rectangle, and the plain test.

#include <gtest/gtest.h>

#include "engine/canvas/canvas_system.h"
#include "engine/physics/collider_2d.h"
#include "tests/widgets/canvas_images/canvas_image_fixture.h"
#include "widgets/canvas_images/advanced_image.h"

namespace {

class AdvancedImageHitTest : public canvas_image_test::CanvasImageTest {
 protected:
  AdvancedImageHitTest() {
    image = Add<AdvancedImage>("advanced", eng::Vec2(128, 128));
    eng::CanvasSprite* s = WholeSprite();
    // A triangle pointing up over the sprite's whole extent (0.64 units a side).
    s->vertices = {{-0.32f, -0.32f}, {0, 0.32f}, {0.32f, -0.32f}};
    s->uvs = {{0, 0}, {0.5f, 1}, {1, 0}};
    s->triangles = {0, 1, 2};
    image->SetSprite(s);
    Frames(1);
  }
  // Whether a ray cast at this point relative to the screen's centre hits the image.
  bool Hits(float x, float y) {
    for (const eng::RaycastResult& r : canvases().RaycastAll(eng::Vec2(512 + x, 384 + y)))
      if (r.graphic.Get() == image) return true;
    return false;
  }
  AdvancedImage* image;
};

TEST_F(AdvancedImageHitTest, TheSpritesTrianglesDecideAndAnEdgePointCounts) {
  EXPECT_TRUE(Hits(-60, 60)) << "the plain test: the whole rectangle";
  image->useSpriteHitArea = true;
  EXPECT_TRUE(Hits(0, 0));
  EXPECT_TRUE(Hits(0, -64)) << "on the bottom edge";
  EXPECT_TRUE(Hits(32, 0)) << "on the slanted edge";
  EXPECT_FALSE(Hits(-60, 60)) << "inside the rectangle but beside the triangle";
  EXPECT_FALSE(Hits(40, 10));

  EXPECT_TRUE(AdvancedImage::PointinTriangle({0, 0}, {0, 10}, {10, 0}, {5, 5}));
  for (eng::Vec2 corner : {eng::Vec2(0, 0), eng::Vec2(0, 10), eng::Vec2(10, 0)})
    EXPECT_TRUE(AdvancedImage::PointinTriangle({0, 0}, {0, 10}, {10, 0}, corner)) << "corners count";
  EXPECT_FALSE(AdvancedImage::PointinTriangle({0, 0}, {0, 10}, {10, 0}, {5.1f, 5}));
  EXPECT_FALSE(AdvancedImage::PointinTriangle({0, 0}, {5, 5}, {10, 10}, {5, 5})) << "a flat triangle holds nothing";
}

TEST_F(AdvancedImageHitTest, AColliderTakesTheHitsAndTheSpriteMeshMayAddToIt) {
  eng::Object* area_object = rt().CreateObject("area");
  area_object->GetTransform().SetPosition(eng::Vec3(512 - 40, 384 + 40, 0));
  auto* area = area_object->AddComponent<eng::BoxCollider2D>();
  area->size = eng::Vec2(40, 40);
  image->hitArea = area;
  EXPECT_TRUE(Hits(-40, 40));
  EXPECT_TRUE(Hits(-20, 60)) << "the collider's corner";
  EXPECT_FALSE(Hits(0, 0)) << "the rest of the rectangle no longer counts";
  image->useSpriteHitArea = true;
  EXPECT_TRUE(Hits(0, 0)) << "the triangle or the collider";
  EXPECT_TRUE(Hits(-40, 40));
  EXPECT_FALSE(Hits(50, 50));
}

TEST_F(AdvancedImageHitTest, AHitScaleScalesTheAreaAboutThePosition) {
  image->hitScale = eng::Vec2(0.5f, 1);  // half as wide: x within 32 of the centre
  EXPECT_TRUE(Hits(30, 60));
  EXPECT_FALSE(Hits(34, 0));
  EXPECT_TRUE(Hits(-32, -60));
  image->hitScale = eng::Vec2(0, 1);
  EXPECT_FALSE(Hits(0, 0)) << "a zero scale leaves no area, and no division by zero";
}

}  // namespace
