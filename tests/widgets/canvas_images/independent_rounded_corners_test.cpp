// Corners rounded one by one: which corners are cut, by how much, the texture rectangle
// mapped across, and the limit of half the smaller side.

#include "widgets/canvas_images/independent_rounded_corners.h"

#include <cmath>
#include <numbers>

#include "tests/widgets/canvas_images/canvas_image_fixture.h"

namespace {

using IndependentRoundedCornersTest = canvas_image_test::CanvasImageTest;

// A quarter circle of radius r drawn as 10 triangles from its centre.
float QuarterFan(float r) { return 0.5f * r * r * 10 * std::sin(std::numbers::pi_v<float> / 20); }

TEST_F(IndependentRoundedCornersTest, EachCornerTakesItsOwnRadiusInTheOrderTopLeftTopRightBottomRightBottomLeft) {
  auto* image = Add<eng::CanvasRawImage>("mark", eng::Vec2(100, 60));
  image->SetTexture(texture);
  // Only the texture's right half is shown: u runs from 0.5 to 1 over 100 units, 0.005 a unit, and
  // v from 0 to 1 over 60.
  image->SetUvRect(eng::Rect(0.5f, 0.0f, 0.5f, 1.0f));
  auto* corners = image->GetObject().AddComponent<IndependentRoundedCorners>();
  corners->r = eng::Vec4(0, 10, 0, 20);
  const eng::UiMesh& mesh = MeshNow(*image);
  EXPECT_TRUE(ExtentIs(mesh, eng::Rect(-50, -30, 100, 60)));
  EXPECT_TRUE(AllClockwise(mesh));
  EXPECT_TRUE(UvIs(mesh, eng::Vec2(-50, 30), eng::Vec2(0.5f, 1.0f))) << "top left stays square";
  EXPECT_TRUE(UvIs(mesh, eng::Vec2(50, -30), eng::Vec2(1.0f, 0.0f))) << "bottom right stays square";
  EXPECT_TRUE(UvsAt(mesh, eng::Vec2(-50, -30)).empty()) << "bottom left is cut";
  // The radius of 20 moves the cut's ends 20 along each side: u is 0.5 + 20 * 0.005 = 0.6 on the
  // bottom edge, and v is 20 / 60 on the left one.
  EXPECT_TRUE(UvIs(mesh, eng::Vec2(-30, -30), eng::Vec2(0.6f, 0.0f)));
  EXPECT_TRUE(UvIs(mesh, eng::Vec2(-50, -10), eng::Vec2(0.5f, 1.0f / 3)));
  EXPECT_TRUE(UvsAt(mesh, eng::Vec2(50, 30)).empty()) << "top right is cut";
  // 90 units from the left edge: 0.5 + 90 * 0.005 = 0.95.
  EXPECT_TRUE(UvIs(mesh, eng::Vec2(40, 30), eng::Vec2(0.95f, 1.0f)));
  // Each rounded corner loses its square of r * r and gets the fan back, about 78.2 for radius 10
  // and 312.9 for 20, so roughly 5891 remains of 6000.
  EXPECT_NEAR(mesh.Area(), 100 * 60 - 10 * 10 - 20 * 20 + QuarterFan(10) + QuarterFan(20), 0.05f);
}

TEST_F(IndependentRoundedCornersTest, ARadiusBeyondHalfTheSmallerSideIsCutToIt) {
  auto* image = Add<eng::CanvasRawImage>("mark", eng::Vec2(100, 60));
  auto* corners = image->GetObject().AddComponent<IndependentRoundedCorners>();
  // The top left radius of 100 is limited to 30, half the height of 60, and the top right one of
  // -5 counts as 0.
  corners->r = eng::Vec4(100, -5, 0, 0);
  const eng::UiMesh& mesh = MeshNow(*image);
  EXPECT_NEAR(mesh.Area(), 100 * 60 - 30 * 30 + QuarterFan(30), 0.05f);
  EXPECT_FALSE(UvsAt(mesh, eng::Vec2(50, 30)).empty()) << "a negative radius is none";
  // Writing the field is followed by Refresh, which marks the image for a rebuild. Rebuild is then
  // called directly, since MeshNow would set the dirty mark itself and hide whether Refresh did.
  corners->r = eng::Vec4(0);
  corners->Refresh();
  EXPECT_TRUE(image->VerticesDirty());
  image->Rebuild();
  EXPECT_NEAR(image->Mesh().Area(), 6000.0f, 0.01f);
}

}  // namespace
