#pragma once
// A hinge: only the twist about the axis remains, and with limits its angle, accumulated
// across calls, stays within min..max degrees (so a range may span more than 180 degrees).

#include "toolkit/ik/rotation_limit.h"

namespace VnIK {

class RotationLimitHinge : public RotationLimit {
  ENG_COMPONENT(RotationLimitHinge, RotationLimit)
 public:
  static void Describe(eng::TypeBuilder<RotationLimitHinge>& b);

  bool useLimits = true;
  float min = -45;
  float max = 90;
  float zeroAxisDisplayOffset = 0;  // editor drawing only

  eng::Quat LimitRotation(eng::Quat rotation) override;
  float LastAngle() const { return lastAngle; }

 private:
  eng::Quat LimitHinge(eng::Quat rotation);

  eng::Quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
  float lastAngle = 0;
};

}  // namespace VnIK
