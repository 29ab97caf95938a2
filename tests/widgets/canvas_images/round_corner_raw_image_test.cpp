// The rounded raw image: its vertices and their texture coordinates over a texture
// rectangle that is not the whole texture, the radius limit, the clamped triangle count
// and the empty rectangle.

#include "widgets/canvas_images/round_corner_raw_image.h"

#include <cmath>
#include <numbers>

#include "tests/widgets/canvas_images/canvas_image_fixture.h"

namespace {

using RoundCornerTest = canvas_image_test::CanvasImageTest;

TEST_F(RoundCornerTest, ARadiusTooLargeForTheRectangleIsHalfItsSmallerSide) {
  auto* image = Add<RoundCornerRawImage>("round", eng::Vec2(100, 40));
  image->SetTexture(texture);
  image->Radius = 30;
  const eng::UiMesh& mesh = MeshNow(*image);
  ASSERT_EQ(mesh.VertexCount(), 12 + 4 * 11);
  EXPECT_EQ(mesh.TriangleCount(), 6 + 4 * 10);
  EXPECT_TRUE(ExtentIs(mesh, eng::Rect(-50, -20, 100, 40)));
  EXPECT_EQ(eng::Vec2(mesh.vertices[7].position), eng::Vec2(30, 0)) << "the top-right centre, radius 20";
  EXPECT_TRUE(AllClockwise(mesh));
  // A polygon of 10 steps a corner: the rectangle less four corners, plus four fans.
  const float r = 20, fan = 0.5f * r * r * 10 * std::sin(std::numbers::pi_v<float> / 20);
  EXPECT_NEAR(mesh.Area(), 100 * 40 - 4 * r * r + 4 * fan, 0.05f);
}

TEST_F(RoundCornerTest, TheTextureRectangleRunsFromItsCornerOverItsSize) {
  auto* image = Add<RoundCornerRawImage>("round", eng::Vec2(100, 40));
  image->SetTexture(texture);
  image->SetUvRect(eng::Rect(0.25f, 0.5f, 0.5f, 0.25f));  // u 0.25 .. 0.75, v 0.5 .. 0.75
  image->Radius = 10;
  image->TriangleNum = 2;
  const eng::UiMesh& mesh = MeshNow(*image);
  // Offsets of the corners in texture space: 10 / 100 of 0.5 and 10 / 40 of 0.25.
  EXPECT_TRUE(UvIs(mesh, eng::Vec2(-50, 10), eng::Vec2(0.25f, 0.75f - 0.0625f)));
  EXPECT_TRUE(UvIs(mesh, eng::Vec2(-40, 20), eng::Vec2(0.30f, 0.75f)));
  EXPECT_TRUE(UvIs(mesh, eng::Vec2(50, -10), eng::Vec2(0.75f, 0.5f + 0.0625f)));
  EXPECT_TRUE(UvIs(mesh, eng::Vec2(40, -20), eng::Vec2(0.70f, 0.5f)));
  EXPECT_TRUE(UvIs(mesh, eng::Vec2(40, 10), eng::Vec2(0.70f, 0.6875f)));
  // The top-right fan's middle rim point: 45 degrees round its centre.
  const float d = 10 * std::sqrt(0.5f);
  EXPECT_TRUE(UvIs(mesh, eng::Vec2(40 + d, 10 + d), eng::Vec2(0.70f + 0.05f * std::sqrt(0.5f), 0.6875f + 0.0625f * std::sqrt(0.5f))));
}

TEST_F(RoundCornerTest, BadRadiiTriangleCountsAndSizesAreClampedAndNeverBreakTheMesh) {
  const float pi = std::numbers::pi_v<float>;
  // A corner of n steps covers r * r * (1 - n sin(pi / 2n) / 2) less than the square corner.
  auto area = [pi](float r, int n) { return 4000 - 4 * r * r * (1 - 0.5f * n * std::sin(pi / (2 * n))); };
  struct Case {
    eng::Vec2 size;
    float radius;
    int triangles;
    int vertices;
    float area;
  };
  const Case cases[] = {
      {{100, 40}, 10, 0, 12 + 4 * 2, area(10, 1)},     // at least one triangle a corner
      {{100, 40}, 10, 50, 12 + 4 * 21, area(10, 20)},  // at most twenty
      {{100, 40}, -5, 10, 12 + 4 * 11, 4000},          // a negative radius is 0: square corners
      {{0, 40}, 10, 10, 0, 0},                         // an empty rectangle draws nothing
      {{100, 0}, 10, 10, 0, 0},
  };
  for (const Case& c : cases) {
    auto* image = Add<RoundCornerRawImage>("round", c.size);
    image->Radius = c.radius;
    image->TriangleNum = c.triangles;
    const eng::UiMesh& mesh = MeshNow(*image);
    EXPECT_EQ(mesh.VertexCount(), c.vertices) << c.radius << " " << c.triangles;
    EXPECT_NEAR(mesh.Area(), c.area, 0.05f) << c.radius << " " << c.triangles;
    for (const eng::UiVertex& v : mesh.vertices) EXPECT_TRUE(std::isfinite(v.uv.x) && std::isfinite(v.uv.y));
  }
}

}  // namespace
