/*
 * Limits the swing first and the twist second, so that the twist is measured about the axis
 * direction the bone will really have.
 */
#include "toolkit/ik/rotation_limit_angle.h"

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace VnIK {

void RotationLimitAngle::Describe(eng::TypeBuilder<RotationLimitAngle>& b) {
  b.Field("limit", &RotationLimitAngle::limit).Field("twistLimit", &RotationLimitAngle::twistLimit);
}

eng::Quat RotationLimitAngle::LimitRotation(eng::Quat rotation) {
  return LimitTwist(LimitSwing(rotation), axis, secondaryAxis(), twistLimit);
}

eng::Quat RotationLimitAngle::LimitSwing(eng::Quat rotation) const {
  if (axis == eng::Vec3(0.0f) || rotation == eng::QuatIdentity() || limit >= 180.0f) return rotation;
  if (limit <= 0.0f) return eng::QuatIdentity();
  const eng::Vec3 swung = eng::Rotate(rotation, axis);
  const eng::Quat limited = eng::RotateTowards(eng::QuatIdentity(), eng::FromToRotation(axis, swung), limit);
  // Turns the axis back along its own arc and keeps the twist: with a limit of 45, a swing of 70
  // gives a `limited` of 45, and this adds a turn of 25 back.
  return eng::FromToRotation(swung, eng::Rotate(limited, axis)) * rotation;
}

}  // namespace VnIK
