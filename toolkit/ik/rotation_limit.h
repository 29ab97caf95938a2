#pragma once
// Rotation limits: components on the bones of an inverse-kinematics chain. After each solver
// step the solver asks the bone's limit to bring its local rotation back into an allowed
// range around its default (the local rotation it had when the limit started). The shapes
// derive from RotationLimit and give LimitRotation: the rotation relative to the default,
// limited. Apply works whether the component is enabled or not.

#include "engine/core/component.h"
#include "engine/math/types.h"

namespace VnIK {

class RotationLimit : public eng::Component {
  ENG_COMPONENT(RotationLimit, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<RotationLimit>& b);

  eng::Vec3 axis{0.0f, 0.0f, 1.0f};  // in the bone's default local frame
  eng::Quat defaultLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};

  eng::Vec3 secondaryAxis() const { return {axis.y, axis.z, axis.x}; }
  eng::Vec3 crossAxis() const;

  // Takes the bone's current local rotation as the default.
  void SetDefaultLocalRotation();
  // Limits the bone's local rotation; true when it changed.
  bool Apply();
  // Takes the default if not yet taken, then switches the component off.
  void Disable();

  // The rotation relative to the default, limited.
  virtual eng::Quat LimitRotation(eng::Quat rotation) = 0;

  // Only the twist about `axis` remains.
  static eng::Quat Limit1DOF(eng::Quat rotation, eng::Vec3 axis);
  // The twist of `rotation` about `axis` (measured on `orthoAxis`) kept within twistLimit degrees.
  static eng::Quat LimitTwist(eng::Quat rotation, eng::Vec3 axis, eng::Vec3 orthoAxis, float twistLimit);
  // The angle in degrees (0..180) between the two vectors made orthogonal to `normal`.
  static float GetOrthogonalAngle(eng::Vec3 v1, eng::Vec3 v2, eng::Vec3 normal);

 protected:
  void OnCreate() override { Initiate(); }
  void Initiate();
  bool initiated() const { return initiated_; }

 private:
  bool initiated_ = false;
  bool applicationQuit_ = false;  // not read
};

}  // namespace VnIK
