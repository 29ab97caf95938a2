#pragma once
// Exact ray and distance tests on the collider shapes, in the frame of the shape. The
// ray is o + t d; t is measured in units of d, so a caller that maps a world ray into a
// scaled frame without normalising d gets world distances back.
//
// Rules shared by every ray test: a hit needs 0 <= t <= max_t; a ray that starts inside a
// solid (box, sphere, capsule, convex hull) does not hit it; a zero-thickness box is hit
// on its plane; triangles are hit from the front only (see engine/render/mesh.h for the
// winding).

#include <vector>

#include "engine/math/types.h"

namespace eng::shapes {

// An axis-aligned box centred on the origin with half extents e (zero allowed).
bool RayBox(Vec3 o, Vec3 d, Vec3 e, float max_t, float& t, Vec3& normal);
// d must be a unit vector.
bool RaySphere(Vec3 o, Vec3 d, Vec3 centre, float radius, float max_t, float& t, Vec3& normal);
// The capsule around the segment a-b; d must be a unit vector.
bool RayCapsule(Vec3 o, Vec3 d, Vec3 a, Vec3 b, float radius, float max_t, float& t, Vec3& normal);
// The front face of (a, b, c); `barycentric` holds the weights of a, b and c.
bool RayTriangle(Vec3 o, Vec3 d, Vec3 a, Vec3 b, Vec3 c, float max_t, float& t, Vec3& barycentric);
// A convex solid given as planes (n, w) with n . x <= w inside and n pointing out.
bool RayConvex(Vec3 o, Vec3 d, const std::vector<Vec4>& planes, float max_t, float& t, Vec3& normal);

// Where a ray enters and leaves a box given by its corners; false when it misses it.
bool RaySpanInBox(Vec3 o, Vec3 d, Vec3 lo, Vec3 hi, float& t_in, float& t_out);

Vec3 ClosestPointOnSegment(Vec3 p, Vec3 a, Vec3 b);
Vec3 ClosestPointOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c);

}  // namespace eng::shapes
