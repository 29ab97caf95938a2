#pragma once
// Hit tests of YxUtils: does the physics ray through a screen point (or from a camera towards
// a world point) hit a given object? Without rayCastAll the nearest hit must be the object's
// (a collider in front hides it) and the hit record keeps that nearest hit whoever it
// belongs to; with rayCastAll any hit along the ray counts. A hit draws a red debug line for
// 1 s. The short forms discard the record or take the main camera.

#include <limits>

#include "engine/core/object.h"
#include "engine/math/types.h"
#include "engine/physics/collider.h"

namespace eng {
class Camera;
}

namespace YxUtilsHitTests {
// The nearest hit under a screen point up to `distance`, on the layers of layerMask (the
// first of equally near hits wins); the main camera when none is given.
bool ScreenPointRaycastClosestPoint(eng::Vec2 screenPt, eng::RaycastHit& hitInfo, int layerMask,
                                    float distance = std::numeric_limits<float>::max(),
                                    eng::Camera* camera = nullptr);

// screenPt in screen pixels (z ignored). False for a none camera.
bool IsScreenPointHitGameObject(eng::Vec3 screenPt, const eng::Object* go, eng::Camera* camera,
                                eng::RaycastHit& hitInfo, bool rayCastAll);
bool IsScreenPointHitGameObject(eng::Vec3 screenPt, const eng::Object* go, eng::Camera* camera,
                                bool rayCastAll = false);
bool IsScreenPointHitGameObject(eng::Vec3 screenPt, const eng::Object* go, bool rayCastAll = false);
bool IsScreenPointHitGameObject(eng::Vec3 screenPt, const eng::Object* go, eng::RaycastHit& hitInfo,
                                bool rayCastAll = false);

// The ray starts at the camera's object and points towards worldPoint.
bool IsWorldPointHitGameObject(eng::Vec3 worldPoint, const eng::Object* go, eng::Camera* camera,
                               eng::RaycastHit& hitInfo, bool rayCastAll);
bool IsWorldPointHitGameObject(eng::Vec3 worldPoint, const eng::Object* go, eng::Camera* camera,
                               bool rayCastAll = false);
bool IsWorldPointHitGameObject(eng::Vec3 worldPoint, const eng::Object* go, bool rayCastAll = false);
bool IsWorldPointHitGameObject(eng::Vec3 worldPoint, const eng::Object* go, eng::RaycastHit& hitInfo,
                               bool rayCastAll = false);
}  // namespace YxUtilsHitTests
