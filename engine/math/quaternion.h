#pragma once
// Quaternion helpers. Angles are in degrees; `a * b` applies b first.
// An all-zero quaternion may be stored (a default data value); every helper here that
// normalises, applies or inverts one treats it as the identity rather than producing NaN.

#include "engine/math/rotation.h"
#include "engine/math/types.h"

namespace eng {

// Unit length; a zero (or non-finite-length) quaternion gives the identity.
Quat Normalize(Quat q);
float Dot(Quat a, Quat b);
// The opposite rotation of Normalize(q).
Quat Inverse(Quat q);
// v turned by Normalize(q).
Vec3 Rotate(Quat q, Vec3 v);

// The rotation's angle in [0, 180] and unit axis (+x for the identity).
void ToAngleAxis(Quat q, float& degrees, Vec3& axis);

// The shortest rotation turning direction `from` onto direction `to` (zero input gives identity).
Quat FromToRotation(Vec3 from, Vec3 to);
// The rotation whose +z points along `forward` and whose +y leans towards `up`.
// Zero forward gives identity; an up along forward falls back to FromToRotation(+z, forward).
Quat LookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));

// Angle in degrees between two rotations, in [0, 180].
float Angle(Quat a, Quat b);

// Spherical interpolation the short way; Slerp clamps t to 0..1.
Quat Slerp(Quat a, Quat b, float t);
Quat SlerpUnclamped(Quat a, Quat b, float t);
// Normalised linear interpolation the short way, t clamped to 0..1.
Quat Nlerp(Quat a, Quat b, float t);
// From `from` towards `to` by at most maxDegrees, never past it.
Quat RotateTowards(Quat from, Quat to, float maxDegrees);

// Same rotation up to float error: |dot| of the normalised pair within 1e-6 of 1
// (q and -q are the same rotation).
bool ApproxEqual(Quat a, Quat b);

}  // namespace eng
