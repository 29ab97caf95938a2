#include "toolkit/ik/rotation_limit_polygonal.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/math/quaternion.h"
#include "engine/math/rotation.h"
#include "engine/math/vector.h"

namespace VnIK {

void RotationLimitPolygonal::Describe(eng::TypeBuilder<RotationLimitPolygonal>& b) {
  b.Field("twistLimit", &RotationLimitPolygonal::twistLimit)
      .Field("smoothIterations", &RotationLimitPolygonal::smoothIterations)
      .Field("points", &RotationLimitPolygonal::points);
}

void RotationLimitPolygonal::ReachCone::Calculate() {
  const eng::Vec3 ab = eng::Cross(a(), b());
  volume = eng::Dot(ab, c()) / 6.0f;
  S = eng::Normalize(ab);
  B = eng::Normalize(eng::Cross(b(), c()));
}

void RotationLimitPolygonal::SetLimitPoints(std::vector<LimitPoint> limitPoints) {
  if (limitPoints.size() < 3) {
    eng::Log::Current().Write(eng::LogLevel::Warning,
                              "RotationLimitPolygonal: a limit polygon needs at least 3 points; kept the old one",
                              GetName());
    return;
  }
  points = std::move(limitPoints);
  BuildReachCones();
}

void RotationLimitPolygonal::Prepare() {
  if (points.size() < 3) ResetToDefault();
  // Cones are kept with the scene; a polygon given without them gets them here.
  if (reachCones.empty()) BuildReachCones();
  axis = eng::Normalize(axis);
}

void RotationLimitPolygonal::ResetToDefault() {
  const eng::Quat s1 = eng::QuatAngleAxis(45.0f, eng::Vec3(1, 0, 0));
  const eng::Quat s2 = eng::QuatAngleAxis(45.0f, eng::Vec3(0, 1, 0));
  const eng::Quat i1 = eng::Inverse(s1);
  const eng::Quat i2 = eng::Inverse(s2);
  points.assign(4, LimitPoint{});
  points[0].point = eng::Rotate(s1 * s2, axis);
  points[1].point = eng::Rotate(i1 * s2, axis);
  points[2].point = eng::Rotate(i1 * i2, axis);
  points[3].point = eng::Rotate(s1 * i2, axis);
  BuildReachCones();
}

void RotationLimitPolygonal::BuildReachCones() {
  smoothIterations = std::clamp(smoothIterations, 0, 3);
  P.clear();
  for (const LimitPoint& p : points) P.push_back(eng::Normalize(p.point));
  for (int i = 0; i < smoothIterations; ++i) P = SmoothPoints();
  reachCones.clear();
  if (P.size() < 3) return;
  const eng::Vec3 a = eng::Normalize(axis);
  for (std::size_t i = 0; i < P.size(); ++i) {
    reachCones.emplace_back(eng::Vec3(0.0f), a, P[i], P[(i + 1) % P.size()]);
    reachCones.back().Calculate();
  }
}

eng::Quat RotationLimitPolygonal::LimitRotation(eng::Quat rotation) {
  if (reachCones.empty()) Prepare();
  return LimitTwist(LimitSwing(rotation), axis, secondaryAxis(), twistLimit);
}

int RotationLimitPolygonal::GetReachCone(eng::Vec3 L) const {
  if (reachCones.empty()) return -1;
  // Cone i lies between its own side face S_i and the next cone's; each p1 is the next p0.
  float p0 = eng::Dot(reachCones[0].S, L);
  for (std::size_t i = 0; i < reachCones.size(); ++i) {
    const float p1 = eng::Dot(reachCones[(i + 1) % reachCones.size()].S, L);
    if (p0 >= 0.0f && p1 < 0.0f) return static_cast<int>(i);
    p0 = p1;
  }
  return -1;
}

eng::Quat RotationLimitPolygonal::LimitSwing(eng::Quat rotation) {
  if (rotation == eng::QuatIdentity()) return rotation;
  const eng::Vec3 L = eng::Rotate(rotation, axis);
  const int cone = GetReachCone(L);
  if (cone < 0) return rotation;
  const eng::Vec3 B = reachCones[cone].B;
  if (eng::Dot(B, L) > 0.0f) return rotation;
  const eng::Vec3 k = eng::Cross(axis, L);
  const eng::Vec3 onFace = eng::Cross(-B, k);
  return eng::FromToRotation(L, onFace) * rotation;
}

float RotationLimitPolygonal::GetScalar(int k) const {
  if (k < 4) return 0.1667f;
  if (k == 4) return 0.1036f;
  if (k == 5) return 0.085f;
  if (k == 6) return 0.0773f;
  if (k == 7) return 0.07f;
  return 0.0625f;
}

// Stereographic projection from -axis onto the plane touching the sphere at +axis, and back.
eng::Vec3 RotationLimitPolygonal::PointToTangentPlane(eng::Vec3 p, float r) const {
  const float d = 1.0f + eng::Dot(axis, p);
  if (d <= 1e-6f) return p;  // the point opposite the axis has no image; keep it
  const float u = 2.0f * r / d;
  return u * p + (1.0f - u) * -axis;
}

eng::Vec3 RotationLimitPolygonal::TangentPointToSphere(eng::Vec3 q, float r) const {
  const eng::Vec3 d = q - axis;
  const float u = 4.0f * r * r / (4.0f * r * r + eng::Dot(d, d));
  return u * q + (1.0f - u) * -axis;
}

// One pass of the interpolating four-point scheme on the tangent plane: every corner stays,
// and a new point between corners k and k + 1 is their midpoint pushed out along the
// neighbouring corners k - 1 and k + 2, so the boundary stays smooth all the way round.
std::vector<eng::Vec3> RotationLimitPolygonal::SmoothPoints() const {
  const int n = static_cast<int>(P.size());
  const int m = n * 2;
  std::vector<eng::Vec3> Q(m);
  if (n == 0) return Q;
  const float s = GetScalar(n);
  for (int k = 0; k < n; ++k) Q[2 * k] = PointToTangentPlane(P[k], 1.0f);
  const int t = std::max(1, m / static_cast<int>(points.size()));
  const auto at = [&](int i) { return Q[((i % m) + m) % m]; };
  for (int i = 1; i < m; i += 2) {
    const eng::Vec3 p1 = at(i + 1);
    const eng::Vec3 p0 = at(i - 3);
    const eng::Vec3 p2 = at(i + 3);
    const int wi = std::min(i / t, static_cast<int>(points.size()) - 1);
    const float w = points.empty() ? 1.0f : points[wi].tangentWeight;
    Q[i] = 0.5f * (Q[i - 1] + p1) + s * w * (p1 - p0) + s * w * (Q[i - 1] - p2);
  }
  for (eng::Vec3& q : Q) q = TangentPointToSphere(q, 1.0f);
  return Q;
}

}  // namespace VnIK
