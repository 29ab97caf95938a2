#pragma once
// Euler angles in degrees: a rotation applies z first, then x, then y.
// Angles read back lie in [0, 360).

#include "engine/math/types.h"

namespace eng {

Quat QuatFromEuler(Vec3 degrees);
Vec3 EulerFromQuat(Quat q);
// Rotation by `degrees` about `axis` (normalised here; a zero axis gives identity).
Quat QuatAngleAxis(float degrees, Vec3 axis);

}  // namespace eng
