/*
 * Casts physics rays from a camera and tells whether they strike a given object. The short
 * overloads fill in the main camera or a throwaway record and end in one full form for screen
 * points and one for world points. Those two clear the record, build the ray and leave the verdict
 * to HitAlongRay. ScreenPointRaycastClosestPoint works apart from them: it gathers the hits on the
 * chosen layers and picks the nearest itself.
 */
#include "framework/utils/hit_tests.h"

#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "framework/app/framework_runtime.h"
#include "framework/behaviours/dev_draw.h"

namespace {

constexpr float kDebugLineSeconds = 1.0f;

void DrawHit(const eng::Ray& ray, const eng::RaycastHit& hit) {
  DebugDraw::Of(FrameworkRuntime()).DrawLine(ray.origin, hit.point, eng::Color::kRed, kDebugLineSeconds);
}

// Without the test on go, a hit with an empty object reference would equal a null go and count as
// a match.
bool IsHitOf(const eng::RaycastHit& hit, const eng::Object* go) { return go && hit.object.Get() == go; }

// Leaves hitInfo untouched when nothing is struck, so callers clear it first. With a wall at
// distance 3 and go at 5, the nearest-hit mode returns false with the wall in hitInfo, while
// rayCastAll returns true with go's own hit.
bool HitAlongRay(const eng::Ray& ray, const eng::Object* go, eng::RaycastHit& hitInfo, bool rayCastAll) {
  eng::PhysicsWorld& physics = eng::PhysicsWorld::Of(FrameworkRuntime());
  if (rayCastAll) {
    // Stops at the first match in the order RaycastAll delivers; distances are not compared here.
    for (const eng::RaycastHit& hit : physics.RaycastAll(ray))
      if (IsHitOf(hit, go)) {
        hitInfo = hit;
        DrawHit(ray, hit);
        return true;
      }
    return false;
  }
  std::optional<eng::RaycastHit> nearest = physics.Raycast(ray);
  if (!nearest) return false;
  // Filled before the owner is tested, so a false result can still carry the hit that stood in
  // front.
  hitInfo = *nearest;
  DrawHit(ray, hitInfo);
  return IsHitOf(hitInfo, go);
}

eng::Camera* MainCamera() { return eng::Camera::Main(FrameworkRuntime()); }

}  // namespace

bool YxUtilsHitTests::ScreenPointRaycastClosestPoint(eng::Vec2 screenPt, eng::RaycastHit& hitInfo, int layerMask,
                                                     float distance, eng::Camera* camera) {
  hitInfo = eng::RaycastHit{};
  if (!camera) camera = MainCamera();
  // Checked after the fallback, because there may be no main camera either.
  if (!eng::Check(camera != nullptr, "YxUtils.ScreenPointRaycastClosestPoint: no camera")) return false;
  const std::vector<eng::RaycastHit> hits = eng::PhysicsWorld::Of(FrameworkRuntime())
                                                .RaycastAll(camera->ScreenPointToRay(screenPt), distance,
                                                            static_cast<unsigned>(layerMask));
  if (hits.empty()) return false;
  float best = std::numeric_limits<float>::max();
  // The strict comparison keeps the earlier of two equal hits: with distances 7, 4, 4 the second
  // entry wins.
  for (const eng::RaycastHit& hit : hits)
    if (hit.distance < best) {
      best = hit.distance;
      hitInfo = hit;
    }
  return true;
}

bool YxUtilsHitTests::IsScreenPointHitGameObject(eng::Vec3 screenPt, const eng::Object* go, eng::Camera* camera,
                                                 eng::RaycastHit& hitInfo, bool rayCastAll) {
  hitInfo = eng::RaycastHit{};
  // A null camera is not replaced by the main one here; only the overloads without a camera
  // parameter do that.
  if (!camera) return false;
  return HitAlongRay(camera->ScreenPointToRay(eng::Vec2(screenPt)), go, hitInfo, rayCastAll);
}

bool YxUtilsHitTests::IsScreenPointHitGameObject(eng::Vec3 screenPt, const eng::Object* go, eng::Camera* camera,
                                                 bool rayCastAll) {
  eng::RaycastHit discarded;
  return IsScreenPointHitGameObject(screenPt, go, camera, discarded, rayCastAll);
}

bool YxUtilsHitTests::IsScreenPointHitGameObject(eng::Vec3 screenPt, const eng::Object* go, bool rayCastAll) {
  return IsScreenPointHitGameObject(screenPt, go, MainCamera(), rayCastAll);
}

bool YxUtilsHitTests::IsScreenPointHitGameObject(eng::Vec3 screenPt, const eng::Object* go,
                                                 eng::RaycastHit& hitInfo, bool rayCastAll) {
  return IsScreenPointHitGameObject(screenPt, go, MainCamera(), hitInfo, rayCastAll);
}

bool YxUtilsHitTests::IsWorldPointHitGameObject(eng::Vec3 worldPoint, const eng::Object* go, eng::Camera* camera,
                                                eng::RaycastHit& hitInfo, bool rayCastAll) {
  hitInfo = eng::RaycastHit{};
  if (!camera) return false;
  const eng::Vec3 origin = camera->GetTransform().Position();
  // worldPoint gives only the direction and no length limit is passed, so an object beyond the
  // point can match too. From (1, 2, 3) towards (1, 2, 10) the direction is (0, 0, 7).
  return HitAlongRay(eng::Ray(origin, worldPoint - origin), go, hitInfo, rayCastAll);
}

bool YxUtilsHitTests::IsWorldPointHitGameObject(eng::Vec3 worldPoint, const eng::Object* go, eng::Camera* camera,
                                                bool rayCastAll) {
  eng::RaycastHit discarded;
  return IsWorldPointHitGameObject(worldPoint, go, camera, discarded, rayCastAll);
}

bool YxUtilsHitTests::IsWorldPointHitGameObject(eng::Vec3 worldPoint, const eng::Object* go, bool rayCastAll) {
  return IsWorldPointHitGameObject(worldPoint, go, MainCamera(), rayCastAll);
}

bool YxUtilsHitTests::IsWorldPointHitGameObject(eng::Vec3 worldPoint, const eng::Object* go,
                                                eng::RaycastHit& hitInfo, bool rayCastAll) {
  return IsWorldPointHitGameObject(worldPoint, go, MainCamera(), hitInfo, rayCastAll);
}
