/*
 * Finds the direction in which the axis has swung, reads the swing limit for that direction from
 * the curve, and limits the twist afterwards on the corrected rotation.
 */
#include "toolkit/ik/rotation_limit_spline.h"

#include <algorithm>

#include "engine/core/curve_field.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace VnIK {

void RotationLimitSpline::Describe(eng::TypeBuilder<RotationLimitSpline>& b) {
  b.Field("twistLimit", &RotationLimitSpline::twistLimit).Field("spline", &RotationLimitSpline::spline);
}

eng::Quat RotationLimitSpline::LimitRotation(eng::Quat rotation) {
  return LimitTwist(LimitSwing(rotation), axis, secondaryAxis(), twistLimit);
}

eng::Quat RotationLimitSpline::LimitSwing(eng::Quat rotation) const {
  if (axis == eng::Vec3(0.0f) || rotation == eng::QuatIdentity()) return rotation;
  const eng::Vec3 swung = eng::Rotate(rotation, axis);
  float angle = GetOrthogonalAngle(swung, secondaryAxis(), axis);
  // GetOrthogonalAngle cannot tell the two sides apart, as it stops at 180. A swing 90 degrees
  // from the secondary axis on the side away from the cross axis becomes 270.
  if (eng::Dot(swung, crossAxis()) < 0.0f) angle = 360.0f - angle;
  // A curve dipping below zero would turn the swing the wrong way; it means no swing.
  const float limit = std::max(0.0f, spline.Evaluate(angle));
  const eng::Quat limited = eng::RotateTowards(eng::QuatIdentity(), eng::FromToRotation(axis, swung), limit);
  // Only the excess swing is taken back: with a limit of 30, a swing of 50 is turned back by 20
  // and keeps its twist.
  return eng::FromToRotation(swung, eng::Rotate(limited, axis)) * rotation;
}

}  // namespace VnIK
