/*
 * Brings a bone's local rotation back into range and holds the geometry that the limit shapes
 * share. Apply expresses the rotation relative to the default, lets the shape's LimitRotation
 * correct it and writes the result back. The default must be known first, so Apply and Disable
 * take it themselves if Initiate has not run.
 */
#include "toolkit/ik/rotation_limit.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace VnIK {

void RotationLimit::Describe(eng::TypeBuilder<RotationLimit>& b) { b.Field("axis", &RotationLimit::axis); }

eng::Vec3 RotationLimit::crossAxis() const { return eng::Cross(axis, secondaryAxis()); }

void RotationLimit::SetDefaultLocalRotation() { defaultLocalRotation = GetTransform().LocalRotation(); }

void RotationLimit::Initiate() {
  SetDefaultLocalRotation();
  if (axis == eng::Vec3(0.0f))
    eng::Log::Current().Write(eng::LogLevel::Error, "Axis is Vector3.zero.", GetName());
  initiated_ = true;
  (void)applicationQuit_;
}

// Since local = default * r, the relative part is inverse(default) * local. With a default of 30
// degrees and a local rotation of 80 about the same axis, the shape sees 50; if it allows 45, the
// bone ends at 75.
bool RotationLimit::Apply() {
  if (!initiated_) Initiate();
  const eng::Quat r0 = eng::Inverse(defaultLocalRotation) * GetTransform().LocalRotation();
  const eng::Quat r = LimitRotation(r0);
  GetTransform().SetLocalRotation(defaultLocalRotation * r);
  return !eng::ApproxEqual(r, r0);
}

void RotationLimit::Disable() {
  if (!initiated_) Initiate();
  SetEnabled(false);
}

// Turning the rotated axis back onto itself by the shortest arc cancels the swing and leaves the
// twist.
eng::Quat RotationLimit::Limit1DOF(eng::Quat rotation, eng::Vec3 axis) {
  return eng::FromToRotation(eng::Rotate(rotation, axis), axis) * rotation;
}

eng::Quat RotationLimit::LimitTwist(eng::Quat rotation, eng::Vec3 axis, eng::Vec3 orthoAxis, float twistLimit) {
  twistLimit = std::clamp(twistLimit, 0.0f, 180.0f);
  if (twistLimit >= 180.0f) return rotation;
  eng::Vec3 normal = eng::Rotate(rotation, axis);
  eng::Vec3 orthoTangent = orthoAxis;
  eng::OrthoNormalize(normal, orthoTangent);
  eng::Vec3 rotatedOrthoTangent = eng::Rotate(rotation, orthoAxis);
  eng::OrthoNormalize(normal, rotatedOrthoTangent);
  // Both tangents are now perpendicular to the swung axis, so the angle between them is the twist.
  // This undoes it while keeping the swing; the last step then gives back at most twistLimit, so a
  // twist of 70 with a limit of 20 becomes 20.
  const eng::Quat fixedRotation = eng::FromToRotation(rotatedOrthoTangent, orthoTangent) * rotation;
  if (twistLimit <= 0.0f) return fixedRotation;
  return eng::RotateTowards(fixedRotation, rotation, twistLimit);
}

float RotationLimit::GetOrthogonalAngle(eng::Vec3 v1, eng::Vec3 v2, eng::Vec3 normal) {
  eng::Vec3 n = normal;
  eng::OrthoNormalize(n, v1);
  // OrthoNormalize writes to its arguments, so the second vector starts from the given normal
  // again.
  n = normal;
  eng::OrthoNormalize(n, v2);
  return eng::Angle(v1, v2);
}

}  // namespace VnIK
