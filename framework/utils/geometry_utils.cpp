/*
 * Plane geometry, fast sine and square root, an elastic clamp and hue conversion. The functions
 * keep no state between calls; they share only a constant sine table, read by HighPerformanceSin.
 * ClosestPointOnLine relies on CalcIncludedAngle and Rotate agreeing that positive angles turn
 * from +x towards +y, so their signs must change together.
 */
#include "framework/utils/geometry_utils.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/math/vector.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kRad2Deg = 180.0f / kPi;
constexpr float kDeg2Rad = kPi / 180.0f;

std::array<float, 360> MakeSinTable() {
  std::array<float, 360> table{};
  for (int k = 0; k < 360; ++k)
    table[static_cast<std::size_t>(k)] =
        static_cast<float>(std::round(std::sin(k * 3.14159265358979323846 / 180.0) * 100000.0) / 100000.0);
  return table;
}

eng::Vec2 Rotate(eng::Vec2 v, float degrees) {
  const float c = std::cos(degrees * kDeg2Rad), s = std::sin(degrees * kDeg2Rad);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

}  // namespace

// Filled during static initialisation: a static initialiser in another file that needs a sine may
// run earlier and read zeros.
const std::array<float, 360> YxUtilsGeometry::s_sin_values = MakeSinTable();

float YxUtilsGeometry::CalcIncludedAngle(eng::Vec2 from, eng::Vec2 to) {
  // Rounding can push the dot product just past 1, where acos gives NaN.
  const float dot = std::clamp(eng::Dot(eng::Normalize(from), eng::Normalize(to)), -1.0f, 1.0f);
  const float angle = std::acos(dot) * kRad2Deg;
  // The cross product picks the sign: from (1, 0), (0, 1) gives 90 and (0, -1) gives -90. A zero
  // product takes the negative branch, so opposite vectors give -180.
  return from.x * to.y - from.y * to.x > 0.0f ? angle : -angle;
}

float YxUtilsGeometry::CalcIncludedAngle(eng::Vec3 from, eng::Vec3 to) {
  return CalcIncludedAngle(eng::Vec2(from.x, from.z), eng::Vec2(to.x, to.z));
}

bool YxUtilsGeometry::ClosestPointOnLine(eng::Vec2 linePt1, eng::Vec2 linePt2, eng::Vec2 point, eng::Vec2& retPoint,
                                         float& d) {
  const float angle = CalcIncludedAngle(eng::Vec2(1.0f, 0.0f), linePt2 - linePt1);
  const eng::Vec2 p = Rotate(point - linePt1, -angle);
  const eng::Vec2 e = Rotate(linePt2 - linePt1, -angle);
  // In the turned frame linePt1 is the origin and the line runs along +x, so p.x measures along it
  // and p.y off it. For (0, 0) to (0, 4) and point (3, 1), p is (1, -3): d is 3 and the closest
  // point is (0, 1).
  if ((p.x > 0.0f) != (p.x > e.x)) {
    d = std::fabs(p.y);
    retPoint = linePt1 + Rotate(eng::Vec2(p.x, 0.0f), angle);
    return true;
  }
  const float m1 = eng::Magnitude(p);
  const float m2 = eng::Magnitude(p - e);
  d = std::min(m1, m2);
  retPoint = m1 < m2 ? linePt1 : linePt2;
  return false;
}

float YxUtilsGeometry::IsPointOnLine(eng::Vec2 p, eng::Vec2 start, eng::Vec2 end) {
  // Twice the signed area of the triangle: 0 anywhere on the infinite line, even beyond its ends,
  // and positive when p lies left of start to end.
  return (start.x - p.x) * (end.y - p.y) - (start.y - p.y) * (end.x - p.x);
}

eng::Vec2 YxUtilsGeometry::CalcLineIntersection(eng::Vec2 p1, eng::Vec2 p2, eng::Vec2 p3, eng::Vec2 p4) {
  const float dx1 = p2.x - p1.x, dy1 = p2.y - p1.y, dx2 = p4.x - p3.x, dy2 = p4.y - p3.y;
  // The lines are infinite, not segments. Parallel ones make both divisors 0, so callers must rule
  // them out.
  const float x = (dx1 * dx2 * (p3.y - p1.y) + dy1 * dx2 * p1.x - dx1 * dy2 * p3.x) / (dy1 * dx2 - dx1 * dy2);
  const float y = (dy1 * dy2 * (p3.x - p1.x) + dx1 * dy2 * p1.y - dy1 * dx2 * p3.y) / (dx1 * dy2 - dy1 * dx2);
  return {x, y};
}

bool YxUtilsGeometry::IsPointInPoly(eng::Vec2 testPoint, const std::vector<eng::Vec2>& poly) {
  bool inside = false;
  const std::size_t n = poly.size();
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const eng::Vec2 a = poly[i], b = poly[j];
    // Horizontal edges fail this test, so the division below never meets a zero height. An odd
    // number of crossings to the left of the point means inside.
    if ((a.y > testPoint.y) != (b.y > testPoint.y)) {
      const float xc = a.x + (b.x - a.x) * (testPoint.y - a.y) / (b.y - a.y);
      if (testPoint.x > xc) inside = !inside;
    }
  }
  return inside;
}

void YxUtilsGeometry::OptimizePolygon(const std::vector<eng::Vec2>& inpoints,
                                      std::optional<std::vector<eng::Vec2>>& outpoints, float optimization) {
  outpoints.reset();
  if (inpoints.empty()) return;
  std::vector<Vector2Node> ring(inpoints.size());
  for (std::size_t i = 0; i < ring.size(); ++i) {
    ring[i].point = inpoints[i];
    ring[i].next = &ring[(i + 1) % ring.size()];
  }
  Vector2Node* const head = &ring.front();
  Vector2Node* cur = head;
  do {
    Vector2Node* b = cur->next;
    Vector2Node* c = b->next;
    const eng::Vec2 a = cur->point;
    // Twice the triangle's area, the measure optimization is given in: (0, 0), (2, 1), (4, 0)
    // gives 4.
    const float area2 = std::fabs((a.x - b->point.x) * (c->point.y - b->point.y) -
                                  (a.y - b->point.y) * (c->point.x - b->point.x));
    if (area2 < optimization) {
      cur->next = c;
      // The head has just been unlinked, so the loop could not meet it again; the copy below
      // starts from cur, which is still linked.
      if (b == head) break;
    } else {
      cur = b;
    }
  } while (cur != head);
  std::vector<eng::Vec2> points;
  const Vector2Node* node = cur;
  do {
    points.push_back(node->point);
    node = node->next;
  } while (node != cur);
  outpoints = std::move(points);
}

float YxUtilsGeometry::Clamp(float value, float min, float max, float bufferFactor, float damping) {
  float c = value;
  if (c < min)
    c = min;
  else if (c > max)
    c = max;
  const float over = value - c;
  if (std::fabs(over) <= 0.001f) return c;
  const float range = std::fabs(max - min);
  const float t = std::min(1.0f, std::fabs(over) / range / damping);
  // The overshoot eases out to at most range * |bufferFactor|. With limits 0 and 10, bufferFactor
  // 0.2 and damping 1, a value of 15 gives t 0.5 and about 11.41; from 20 on it stays at 12.
  const float offset = std::sin(t * kPi / 2.0f) * range * std::fabs(bufferFactor);
  return over > 0.0f ? c + offset : c - offset;
}

float YxUtilsGeometry::HighPerformanceSin(float angle) {
  if (!std::isfinite(angle)) return 0.0f;
  // The remainder first: the same whole degree as truncating, without overflowing an int.
  const int i = static_cast<int>(std::fmod(angle, 360.0f));
  // Sine is odd, so negative degrees reuse the table: -30.7 truncates to -30 and gives -0.5.
  return i >= 0 ? s_sin_values[static_cast<std::size_t>(i)] : -s_sin_values[static_cast<std::size_t>(-i)];
}

float YxUtilsGeometry::Sqrt(float number) {
  if (number == 0.0f) return 0.0f;
  const std::int32_t bits = std::bit_cast<std::int32_t>(number);
  const float y0 = std::bit_cast<float>(static_cast<std::int32_t>(0x5F375A86 - (bits >> 1)));
  // One Newton step refines the estimate of 1 / sqrt(number), so the result is approximate; number
  // must not be negative.
  const float y = y0 * (1.5f - 0.5f * number * y0 * y0);
  return number * y;
}

eng::Color YxUtilsGeometry::Hue2RGB(int hue, float alpha) {
  // Widened first, as the magnitude of the smallest int does not fit an int. Hue 90 is sector 1
  // with f 0.5: (0.5, 1, 0).
  const long long h = std::llabs(static_cast<long long>(hue)) % 360;
  const long long sector = h / 60;
  const float f = static_cast<float>(h - 60 * sector) / 60.0f;
  switch (sector) {
    case 0: return {1.0f, f, 0.0f, alpha};
    case 1: return {1.0f - f, 1.0f, 0.0f, alpha};
    case 2: return {0.0f, 1.0f, f, alpha};
    case 3: return {0.0f, 1.0f - f, 1.0f, alpha};
    case 4: return {f, 0.0f, 1.0f, alpha};
    default: return {1.0f, 0.0f, 1.0f - f, alpha};
  }
}

float YxUtilsGeometry::RGB2Hue(eng::Color color) {
  const float r = color.r, g = color.g, b = color.b;
  const float mx = std::max({r, g, b}), mn = std::min({r, g, b});
  const float diff = mx - mn;
  if (mx == r && g >= b) return diff == 0.0f ? 0.0f : 60.0f * (g - b) / diff;
  // Blue above green makes the quotient negative; adding 360 brings it into range: (1, 0, 0.5)
  // gives 330. Greys returned above, so diff is not 0 here.
  if (mx == r) return 60.0f * (g - b) / diff + 360.0f;
  if (mx == g) return 60.0f * (b - r) / diff + 120.0f;
  if (mx == b) return 60.0f * (r - g) / diff + 240.0f;
  return 0.0f;
}
