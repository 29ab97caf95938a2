#pragma once
// Conversions between the engine's glm types and Bullet's (internal to engine/physics).

#include <btBulletDynamicsCommon.h>

#include "engine/math/types.h"

namespace eng::detail {

inline btVector3 ToBt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBt(Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline btTransform ToBt(Vec3 p, Quat q) { return btTransform(ToBt(q), ToBt(p)); }
inline Vec3 ToVec(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline Quat ToQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// The smallest size Bullet is given, so a flat or shrunk-to-nothing collider still has a
// well-formed shape (queries use the true size).
inline constexpr float kMinSimExtent = 5e-4f;

}  // namespace eng::detail
