// Plane geometry and number helpers.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/utils/yx_utils.h"

namespace {

using eng::Vec2;
using eng::Vec3;

TEST(GeometryUtils, IncludedAngleIsSignedByTheTurn) {
  EXPECT_NEAR(YxUtils::CalcIncludedAngle(Vec2(1, 0), Vec2(0, 1)), 90.0f, 1e-4f);
  EXPECT_NEAR(YxUtils::CalcIncludedAngle(Vec2(1, 0), Vec2(0, -1)), -90.0f, 1e-4f);
  EXPECT_NEAR(YxUtils::CalcIncludedAngle(Vec2(2, 0), Vec2(5, 0)), 0.0f, 1e-4f);
  // Opposite vectors could give either sign; here the half turn comes out negative.
  EXPECT_NEAR(YxUtils::CalcIncludedAngle(Vec2(1, 0), Vec2(-3, 0)), -180.0f, 1e-4f);
  // A zero vector has no direction, yet the result is a finite 90 degrees. Its sign is left open,
  // hence the absolute value.
  EXPECT_NEAR(std::fabs(YxUtils::CalcIncludedAngle(Vec2(0, 0), Vec2(1, 0))), 90.0f, 1e-4f);
  // The Vec3 form uses x and z only: (1, 0) and (0, 1) give 90 whatever the heights 9 and -9 are.
  EXPECT_NEAR(YxUtils::CalcIncludedAngle(Vec3(1, 9, 0), Vec3(0, -9, 1)), 90.0f, 1e-4f) << "on the ground plane";
}

TEST(GeometryUtils, ClosestPointOnLineInsideAndBeyondTheSegment) {
  Vec2 ret;
  float d = 0;
  EXPECT_TRUE(YxUtils::ClosestPointOnLine(Vec2(0, 0), Vec2(10, 0), Vec2(4, 3), ret, d));
  EXPECT_NEAR(ret.x, 4, 1e-4f);
  EXPECT_NEAR(ret.y, 0, 1e-4f);
  EXPECT_NEAR(d, 3, 1e-4f);
  // Halfway along the diagonal lies (3, 3); from (1, 5) that is 2 across and 2 down, so the
  // distance is the root of 8.
  EXPECT_TRUE(YxUtils::ClosestPointOnLine(Vec2(1, 1), Vec2(5, 5), Vec2(1, 5), ret, d)) << "a slanted segment";
  EXPECT_NEAR(ret.x, 3, 1e-4f);
  EXPECT_NEAR(ret.y, 3, 1e-4f);
  EXPECT_NEAR(d, std::sqrt(8.0f), 1e-4f);
  // The projection falls at x = 13, past the end. The call returns false but still fills in the
  // nearer end (10, 0) and the distance to it: 3 and 4 give 5.
  EXPECT_FALSE(YxUtils::ClosestPointOnLine(Vec2(0, 0), Vec2(10, 0), Vec2(13, 4), ret, d));
  EXPECT_EQ(ret, Vec2(10, 0));
  EXPECT_NEAR(d, 5, 1e-4f);
  // A projection exactly on the first point already counts as outside, though point and distance
  // are still set.
  EXPECT_FALSE(YxUtils::ClosestPointOnLine(Vec2(0, 0), Vec2(10, 0), Vec2(0, 2), ret, d)) << "projection on linePt1";
  EXPECT_EQ(ret, Vec2(0, 0));
  EXPECT_NEAR(d, 2, 1e-4f);
}

TEST(GeometryUtils, LinesAndPolygons) {
  EXPECT_EQ(YxUtils::IsPointOnLine(Vec2(5, 5), Vec2(0, 0), Vec2(10, 10)), 0.0f);
  // Only the sign tells the side. The product is positive when both points lie on the same side,
  // so the test does not fix which side is positive.
  EXPECT_GT(YxUtils::IsPointOnLine(Vec2(0, 5), Vec2(0, 0), Vec2(10, 10)) * YxUtils::IsPointOnLine(Vec2(0, 9), Vec2(0, 0), Vec2(10, 10)), 0.0f);
  EXPECT_EQ(YxUtils::CalcLineIntersection(Vec2(0, 0), Vec2(10, 10), Vec2(0, 10), Vec2(10, 0)), Vec2(5, 5));
  const Vec2 parallel = YxUtils::CalcLineIntersection(Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1));
  // Parallel lines have no crossing and raise no error, so a caller has to test the coordinates
  // with isfinite before using them.
  EXPECT_FALSE(std::isfinite(parallel.x) && std::isfinite(parallel.y));

  const std::vector<Vec2> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  EXPECT_TRUE(YxUtils::IsPointInPoly(Vec2(5, 5), square));
  EXPECT_TRUE(YxUtils::IsPointInPoly(Vec2(10, 5), square)) << "right edge counts as inside";
  EXPECT_FALSE(YxUtils::IsPointInPoly(Vec2(0, 5), square)) << "left edge counts as outside";
  EXPECT_FALSE(YxUtils::IsPointInPoly(Vec2(15, 5), square));
  // The point is the middle of the segment, but two points enclose no area, so nothing is inside.
  EXPECT_FALSE(YxUtils::IsPointInPoly(Vec2(1, 0), {{0, -1}, {2, 1}}));
  EXPECT_FALSE(YxUtils::IsPointInPoly(Vec2(0, 0), {}));
}

TEST(GeometryUtils, OptimizePolygonDropsFlatPointsInOnePass) {
  std::optional<std::vector<Vec2>> out;
  YxUtils::OptimizePolygon({{0, 0}, {10, 0}, {10, 5}, {10, 10}, {0, 10}}, out);
  EXPECT_EQ(out, (std::vector<Vec2>{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  // Both (5, 0) and (5, 10) are flat, but only the first one goes in this call.
  YxUtils::OptimizePolygon({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {5, 10}, {0, 10}}, out);
  EXPECT_EQ(out, (std::vector<Vec2>{{0, 0}, {10, 0}, {10, 10}, {5, 10}, {0, 10}}))
      << "the removal made on the first point ends the pass";
  YxUtils::OptimizePolygon({{0, 0}, {5, 0}, {10, 0}}, out, 0.0f);
  EXPECT_EQ(out->size(), 3u) << "optimization 0 removes nothing";
  YxUtils::OptimizePolygon({{1, 1}}, out);
  EXPECT_EQ(out, (std::vector<Vec2>{{1, 1}}));
  // The optional still holds the previous result here, so an empty input has to clear it and not
  // just leave it alone.
  YxUtils::OptimizePolygon({}, out);
  EXPECT_FALSE(out.has_value());
}

TEST(GeometryUtils, NumberHelpers) {
  EXPECT_EQ(YxUtils::Clamp(5, 0, 10, 0.2f, 2), 5.0f);
  // Past the range the value may overshoot by up to 2: 30 settles at 12.
  EXPECT_NEAR(YxUtils::Clamp(30, 0, 10, 0.2f, 2), 12.0f, 1e-5f);
  EXPECT_NEAR(YxUtils::Clamp(-30, 0, 10, -0.2f), -2.0f, 1e-5f);
  // An excess this small is dropped and gives exactly the bound.
  EXPECT_EQ(YxUtils::Clamp(10.0005f, 0, 10, 0.2f, 2), 10.0f);
  // The overshoot follows a quarter sine wave. 5 past the end is 0.25 of the way, so sin(22.5
  // degrees) * 2 = 0.765 and the result is about 10.765.
  EXPECT_NEAR(YxUtils::Clamp(15, 0, 10, 0.2f, 2), 10 + std::sin(0.25f * 3.14159265f / 2) * 2, 1e-5f);

  EXPECT_EQ(YxUtils::s_sin_values[1], 0.01745f);
  // The angle is cut to whole degrees, not rounded: 90.9 reads the entry for 90.
  EXPECT_EQ(YxUtils::HighPerformanceSin(90.9f), 1.0f);
  EXPECT_EQ(YxUtils::HighPerformanceSin(-30), -0.5f);
  EXPECT_EQ(YxUtils::HighPerformanceSin(390), 0.5f);
  // The angle is reduced and its sign kept: -390.5 becomes -30 and gives -0.5.
  EXPECT_EQ(YxUtils::HighPerformanceSin(-390.5f), -0.5f);
  EXPECT_EQ(YxUtils::HighPerformanceSin(270), -1.0f);
  EXPECT_EQ(YxUtils::HighPerformanceCos(0), 1.0f);
  // 3e9 does not fit an int, so the remainder has to be taken before the conversion; converting an
  // out-of-range float is undefined.
  EXPECT_EQ(YxUtils::HighPerformanceSin(3e9f), YxUtils::s_sin_values[static_cast<int>(std::fmod(3e9f, 360.0f))]);
  EXPECT_EQ(YxUtils::HighPerformanceSin(NAN), 0.0f);

  EXPECT_EQ(YxUtils::Sqrt(0), 0.0f);
  for (float x : {0.25f, 1.0f, 2.0f, 100.0f, 12345.0f}) EXPECT_NEAR(YxUtils::Sqrt(x), std::sqrt(x), std::sqrt(x) * 2e-3f) << x;

  EXPECT_EQ(YxUtils::Hue2RGB(30), eng::Color(1, 0.5f, 0, 1));
  // A negative hue counts by its size and does not wrap to 330.
  EXPECT_EQ(YxUtils::Hue2RGB(-30), YxUtils::Hue2RGB(30));
  EXPECT_EQ(YxUtils::Hue2RGB(360), eng::Color(1, 0, 0, 1));
  EXPECT_EQ(YxUtils::Hue2RGB(240, 0.5f), eng::Color(0, 0, 1, 0.5f));
  // Grey has equal channels and so no hue; 0 stands for it.
  EXPECT_EQ(YxUtils::RGB2Hue(eng::Color(0.3f, 0.3f, 0.3f, 1)), 0.0f);
  // The list stops at 359 because 360 gives the same red as 0 and could not come back as 360.
  for (int hue : {0, 30, 90, 150, 200, 270, 330, 359}) EXPECT_NEAR(YxUtils::RGB2Hue(YxUtils::Hue2RGB(hue)), hue, 1e-3f) << hue;
}

}  // namespace
