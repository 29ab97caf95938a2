#pragma once
// A cone bounded by a polygon of directions around the axis. The polygon (optionally smoothed
// into a finer one) is split into reach cones, one per neighbouring pair of corners, each a
// tetrahedron (origin, axis, corner i, corner i + 1); a direction outside its cone's outer face
// is brought back onto that face. The twist is limited as for the plain cone.

#include <array>
#include <vector>

#include "framework/data/record_field.h"
#include "toolkit/ik/rotation_limit.h"

namespace VnIK {

class RotationLimitPolygonal : public RotationLimit {
  ENG_COMPONENT(RotationLimitPolygonal, RotationLimit)
 public:
  static void Describe(eng::TypeBuilder<RotationLimitPolygonal>& b);

  struct LimitPoint {
    eng::Vec3 point{0.0f, 0.0f, 1.0f};
    float tangentWeight = 1;

    static auto RecordMembers() {
      return std::make_tuple(RecordMember("point", &LimitPoint::point),
                             RecordMember("tangentWeight", &LimitPoint::tangentWeight));
    }
  };

  struct ReachCone {
    std::array<eng::Vec3, 4> tetrahedron{};
    float volume = 0;
    eng::Vec3 S{0.0f};  // normal of the face through the axis and corner b
    eng::Vec3 B{0.0f};  // normal of the outer face through corners b and c

    ReachCone() = default;
    ReachCone(eng::Vec3 o, eng::Vec3 a, eng::Vec3 b, eng::Vec3 c) : tetrahedron{o, a, b, c} {}
    eng::Vec3 o() const { return tetrahedron[0]; }
    eng::Vec3 a() const { return tetrahedron[1]; }
    eng::Vec3 b() const { return tetrahedron[2]; }
    eng::Vec3 c() const { return tetrahedron[3]; }
    bool isValid() const { return volume > 0.0f; }
    void Calculate();
  };

  float twistLimit = 180;
  int smoothIterations = 0;  // 0..3 when the cones are built
  std::vector<LimitPoint> points;
  std::vector<eng::Vec3> P;  // the corners after smoothing
  std::vector<ReachCone> reachCones;

  // Ignored (with a warning) below 3 points; otherwise stores them and builds the cones.
  void SetLimitPoints(std::vector<LimitPoint> limitPoints);
  // The square of four corners 45 degrees about the right and up axes from the axis.
  void ResetToDefault();
  void BuildReachCones();

  eng::Quat LimitRotation(eng::Quat rotation) override;
  // The cone holding direction L, or -1.
  int GetReachCone(eng::Vec3 L) const;

 protected:
  void OnStart() override { Prepare(); }

 private:
  void Prepare();
  eng::Quat LimitSwing(eng::Quat rotation);
  std::vector<eng::Vec3> SmoothPoints() const;
  float GetScalar(int k) const;
  eng::Vec3 PointToTangentPlane(eng::Vec3 p, float r) const;
  eng::Vec3 TangentPointToSphere(eng::Vec3 q, float r) const;
};

}  // namespace VnIK
