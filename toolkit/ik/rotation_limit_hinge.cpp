/*
 * Reduces a rotation to a turn about the axis and, with limits on, tracks its angle from call to
 * call, adding the signed change since the last result and clamping the sum.
 */
#include "toolkit/ik/rotation_limit_hinge.h"

#include <algorithm>

#include "engine/math/quaternion.h"
#include "engine/math/rotation.h"
#include "engine/math/vector.h"

namespace VnIK {

void RotationLimitHinge::Describe(eng::TypeBuilder<RotationLimitHinge>& b) {
  b.Field("useLimits", &RotationLimitHinge::useLimits)
      .Field("min", &RotationLimitHinge::min)
      .Field("max", &RotationLimitHinge::max)
      .Field("zeroAxisDisplayOffset", &RotationLimitHinge::zeroAxisDisplayOffset);
}

eng::Quat RotationLimitHinge::LimitRotation(eng::Quat rotation) {
  lastRotation = LimitHinge(rotation);
  return lastRotation;
}

eng::Quat RotationLimitHinge::LimitHinge(eng::Quat rotation) {
  if (min == 0.0f && max == 0.0f && useLimits) return eng::QuatAngleAxis(0.0f, axis);
  const eng::Quat free = Limit1DOF(rotation, axis);
  if (!useLimits) return free;

  // lastRotation holds the limited result, so the change is measured from where the hinge really
  // stands. From 80 degrees, a change of 20 with a max of 90 stops at 90.
  const eng::Quat delta = free * eng::Inverse(lastRotation);
  float degrees = 0;
  eng::Vec3 unused;
  eng::ToAngleAxis(delta, degrees, unused);
  const eng::Vec3 h(axis.z, axis.x, axis.y);
  const eng::Vec3 c = eng::Cross(h, axis);
  // ToAngleAxis gives the size of the turn; the side to which h moves gives its sign. For axis z,
  // h is x and c is -y, so a positive turn moves h away from c.
  if (eng::Dot(eng::Rotate(delta, h), c) > 0.0f) degrees = -degrees;
  lastAngle = std::clamp(lastAngle + degrees, min, max);
  return eng::QuatAngleAxis(lastAngle, axis);
}

}  // namespace VnIK
