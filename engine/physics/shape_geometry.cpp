#include "engine/physics/shape_geometry.h"

#include <cmath>
#include <limits>

#include "engine/math/vector.h"

namespace eng::shapes {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Slab clipping: the span of the ray inside [lo, hi] and the axis through which it enters
// (-1 when no slab bounds the entry). The first axis wins a tie, so corners are stable.
bool Slabs(Vec3 o, Vec3 d, Vec3 lo, Vec3 hi, float& t_in, float& t_out, int& axis) {
  t_in = -kInf;
  t_out = kInf;
  axis = -1;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0.0f) {
      if (o[i] < lo[i] || o[i] > hi[i]) return false;
      continue;
    }
    const float inv = 1.0f / d[i];
    float t1 = (lo[i] - o[i]) * inv, t2 = (hi[i] - o[i]) * inv;
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > t_in) t_in = t1, axis = i;
    t_out = std::min(t_out, t2);
  }
  return t_in <= t_out;
}

}  // namespace

bool RaySpanInBox(Vec3 o, Vec3 d, Vec3 lo, Vec3 hi, float& t_in, float& t_out) {
  int axis;
  return Slabs(o, d, lo, hi, t_in, t_out, axis) && t_out >= 0.0f;
}

bool RayBox(Vec3 o, Vec3 d, Vec3 e, float max_t, float& t, Vec3& normal) {
  float t_in, t_out;
  int axis;
  // Entering behind the origin means the origin is inside (or the box is behind).
  if (!Slabs(o, d, -e, e, t_in, t_out, axis) || axis < 0 || t_in < 0.0f || t_in > max_t) return false;
  t = t_in;
  normal = Vec3(0.0f);
  normal[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
  return true;
}

bool RaySphere(Vec3 o, Vec3 d, Vec3 centre, float radius, float max_t, float& t, Vec3& normal) {
  const Vec3 m = o - centre;
  const float b = Dot(m, d), c = Dot(m, m) - radius * radius;
  if (c < 0.0f || b > 0.0f) return false;  // inside, or outside and heading away
  const float disc = b * b - c;
  if (disc < 0.0f) return false;
  const float hit = std::max(0.0f, -b - std::sqrt(disc));
  if (hit > max_t) return false;
  t = hit;
  normal = Normalize(o + d * hit - centre);
  return true;
}

bool RayCapsule(Vec3 o, Vec3 d, Vec3 a, Vec3 b, float radius, float max_t, float& t, Vec3& normal) {
  if (SqrDistance(o, ClosestPointOnSegment(o, a, b)) < radius * radius) return false;
  // The capsule is the union of the side of the cylinder and the two end spheres; the ray
  // enters the union where it first enters one of them.
  bool hit = false;
  float best = max_t;
  Vec3 n;
  auto take = [&](float cand, Vec3 cand_n) {
    if (cand <= best) best = cand, n = cand_n, hit = true;
  };
  float ts;
  if (RaySphere(o, d, a, radius, best, ts, n)) take(ts, n);
  Vec3 nb;
  if (RaySphere(o, d, b, radius, best, ts, nb)) take(ts, nb);
  const Vec3 axis = b - a;
  const float len = Magnitude(axis);
  if (len > 0.0f) {
    const Vec3 u = axis / len, m = o - a;
    const Vec3 dp = d - u * Dot(d, u), mp = m - u * Dot(m, u);
    const float qa = Dot(dp, dp), qb = Dot(mp, dp), qc = Dot(mp, mp) - radius * radius;
    const float disc = qb * qb - qa * qc;
    if (qa > 0.0f && disc >= 0.0f) {
      const float tc = (-qb - std::sqrt(disc)) / qa;
      const float s = Dot(m, u) + tc * Dot(d, u);
      if (tc >= 0.0f && tc <= best && s >= 0.0f && s <= len) take(tc, Normalize(mp + dp * tc));
    }
  }
  if (hit) t = best, normal = n;
  return hit;
}

bool RayTriangle(Vec3 o, Vec3 d, Vec3 a, Vec3 b, Vec3 c, float max_t, float& t, Vec3& barycentric) {
  const Vec3 e1 = b - a, e2 = c - a;
  const Vec3 p = Cross(d, e2);
  // det = -d . ((b - a) x (c - a)): positive exactly when the ray meets the front face.
  const float det = Dot(e1, p);
  if (!(det > 0.0f)) return false;
  const float inv = 1.0f / det;
  const Vec3 s = o - a;
  const float u = Dot(s, p) * inv;
  if (u < 0.0f || u > 1.0f) return false;
  const Vec3 q = Cross(s, e1);
  const float v = Dot(d, q) * inv;
  if (v < 0.0f || u + v > 1.0f) return false;
  const float hit = Dot(e2, q) * inv;
  if (hit < 0.0f || hit > max_t) return false;
  t = hit;
  barycentric = Vec3(1.0f - u - v, u, v);
  return true;
}

bool RayConvex(Vec3 o, Vec3 d, const std::vector<Vec4>& planes, float max_t, float& t, Vec3& normal) {
  float t_in = -kInf, t_out = kInf;
  int enter = -1;
  for (std::size_t i = 0; i < planes.size(); ++i) {
    const Vec3 n(planes[i]);
    const float denom = Dot(n, d), room = planes[i].w - Dot(n, o);  // room > 0: inside this plane
    if (denom == 0.0f) {
      if (room < 0.0f) return false;
      continue;
    }
    const float tp = room / denom;
    if (denom < 0.0f) {
      if (tp > t_in) t_in = tp, enter = static_cast<int>(i);
    } else {
      t_out = std::min(t_out, tp);
    }
  }
  if (enter < 0 || t_in > t_out || t_in < 0.0f || t_in > max_t) return false;
  t = t_in;
  normal = Vec3(planes[enter]);
  return true;
}

Vec3 ClosestPointOnSegment(Vec3 p, Vec3 a, Vec3 b) {
  const Vec3 ab = b - a;
  const float len2 = Dot(ab, ab);
  if (len2 <= 0.0f) return a;
  return a + ab * std::clamp(Dot(p - a, ab) / len2, 0.0f, 1.0f);
}

Vec3 ClosestPointOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c) {
  // By Voronoi regions of the vertices, edges and face.
  const Vec3 ab = b - a, ac = c - a, ap = p - a;
  const float d1 = Dot(ab, ap), d2 = Dot(ac, ap);
  if (d1 <= 0.0f && d2 <= 0.0f) return a;
  const Vec3 bp = p - b;
  const float d3 = Dot(ab, bp), d4 = Dot(ac, bp);
  if (d3 >= 0.0f && d4 <= d3) return b;
  const float vc = d1 * d4 - d3 * d2;
  if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
  const Vec3 cp = p - c;
  const float d5 = Dot(ab, cp), d6 = Dot(ac, cp);
  if (d6 >= 0.0f && d5 <= d6) return c;
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
    return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  const float denom = va + vb + vc;
  if (denom == 0.0f) return a;  // a degenerate triangle
  const float v = vb / denom, w = vc / denom;
  return a + ab * v + ac * w;
}

}  // namespace eng::shapes
