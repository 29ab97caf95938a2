#pragma once
// A cone: the bone's axis swings at most `limit` degrees from its default direction, and its
// twist about the axis is kept within `twistLimit`.

#include "toolkit/ik/rotation_limit.h"

namespace VnIK {

class RotationLimitAngle : public RotationLimit {
  ENG_COMPONENT(RotationLimitAngle, RotationLimit)
 public:
  static void Describe(eng::TypeBuilder<RotationLimitAngle>& b);

  float limit = 45;
  float twistLimit = 180;

  eng::Quat LimitRotation(eng::Quat rotation) override;

 private:
  eng::Quat LimitSwing(eng::Quat rotation) const;
};

}  // namespace VnIK
