#pragma once
// The placement the orbit cameras share: a goal at a height, a horizontal distance and an
// angle about the vertical axis around a look point, reached at once or eased, and a view
// that eases from the last look point towards the new one.

#include "engine/core/transform.h"
#include "engine/math/types.h"

namespace characters {

// (D cos A, 0, -D sin A): the vector (D, 0, 0) turned by A degrees about the vertical axis,
// so 180 is -x and 90 is -z.
eng::Vec3 OrbitOffset(float distance, float angle_degrees);

// Moves the camera to `goal` (lerp by `t` when smooth) unless `goal` is null, then looks at
// the last look point eased towards `look` (at `look` itself when not smooth), which it
// returns as the new last look point.
eng::Vec3 PlaceOrbit(eng::Transform& camera, const eng::Vec3* goal, eng::Vec3 look, eng::Vec3 last_look, bool smooth,
                     float t);

}  // namespace characters
