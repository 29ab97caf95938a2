#pragma once
// Plane geometry and number helpers of YxUtils: angles, closest points, lines, polygons, a
// rubber-band clamp, a table sine, a fast square root and hue conversions.

#include <array>
#include <optional>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/types.h"

// One node of the ring that OptimizePolygon works on.
struct Vector2Node {
  eng::Vec2 point{0.0f, 0.0f};
  Vector2Node* next = nullptr;
};

namespace YxUtilsGeometry {
// Signed angle in degrees from `from` to `to`: the unsigned angle (a zero vector gives 90),
// positive when the turn is counter-clockwise, negative otherwise; contrary directions -180.
float CalcIncludedAngle(eng::Vec2 from, eng::Vec2 to);
// The same in the ground plane, on (x, z).
float CalcIncludedAngle(eng::Vec3 from, eng::Vec3 to);

// True, with the foot point and the distance to the line, when the point projects inside
// the segment (0 < projection <= length); false with the nearer end point (linePt2 on a
// tie) and the distance to it otherwise.
bool ClosestPointOnLine(eng::Vec2 linePt1, eng::Vec2 linePt2, eng::Vec2 point, eng::Vec2& retPoint,
                        float& d);
// 0 when p lies on the line through start and end; the sign tells the side.
float IsPointOnLine(eng::Vec2 p, eng::Vec2 start, eng::Vec2 end);
// The intersection of the lines p1p2 and p3p4; parallel lines give infinite or NaN parts.
eng::Vec2 CalcLineIntersection(eng::Vec2 p1, eng::Vec2 p2, eng::Vec2 p3, eng::Vec2 p4);
// Even-odd test against the closed polygon.
bool IsPointInPoly(eng::Vec2 testPoint, const std::vector<eng::Vec2>& poly);
// Drops points that make a triangle of less than `optimization` (twice its area) with their
// neighbours, in one pass round the ring. An empty input gives none.
void OptimizePolygon(const std::vector<eng::Vec2>& inpoints, std::optional<std::vector<eng::Vec2>>& outpoints,
                     float optimization = 1.0f);

// value limited to [min, max], but let out past a limit by up to range * |bufferFactor|
// along a quarter sine, reached when value is damping * range beyond it.
float Clamp(float value, float min, float max, float bufferFactor, float damping = 2.0f);
// Sine of the whole degrees of `angle` from a table (5 decimals); no allocation.
float HighPerformanceSin(float angle);
inline float HighPerformanceCos(float angle) { return HighPerformanceSin(angle + 90.0f); }
// One Newton step of the inverse square root by bit manipulation; 0 for 0. Not for negatives.
float Sqrt(float number);

// The fully saturated colour of a hue in whole degrees (a negative hue counts as positive).
eng::Color Hue2RGB(int hue, float alpha = 1.0f);
// The hue of a colour in [0, 360); 0 for greys. Alpha is ignored.
float RGB2Hue(eng::Color color);

// Entry k: the sine of k degrees to 5 decimals.
extern const std::array<float, 360> s_sin_values;
}  // namespace YxUtilsGeometry
