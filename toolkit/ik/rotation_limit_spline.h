#pragma once
// A cone whose half-angle depends on the direction around the axis: a curve maps that
// direction (0..360 degrees from the secondary axis, towards the cross axis) to the swing
// limit in degrees. The twist is limited as for the plain cone.

#include <vector>

#include "engine/math/curve.h"
#include "toolkit/ik/rotation_limit.h"

namespace VnIK {

class RotationLimitSpline : public RotationLimit {
  ENG_COMPONENT(RotationLimitSpline, RotationLimit)
 public:
  static void Describe(eng::TypeBuilder<RotationLimitSpline>& b);

  float twistLimit = 180;
  eng::Curve spline;

  void SetSpline(std::vector<eng::CurveKey> keyframes) { spline.SetKeys(std::move(keyframes)); }
  eng::Quat LimitRotation(eng::Quat rotation) override;

 private:
  eng::Quat LimitSwing(eng::Quat rotation) const;
};

}  // namespace VnIK
