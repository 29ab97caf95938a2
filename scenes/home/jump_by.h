#pragma once
// JumpBy: the hop of an object over a normalised time t: a straight move by `delta` in x and
// y with `jumps` parabolic arcs of `height` on y, z left alone.

#include "engine/math/types.h"

struct JumpBy {
  // The local position at t (0..1) of a hop that starts at p0.
  static eng::Vec3 At(eng::Vec3 p0, eng::Vec2 delta, float height, int jumps, float t);
};
