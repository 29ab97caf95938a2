/*
 * Turns the current touch or pointer position into the object beneath it. The touch functions
 * share one path: TouchPoint gives the pixel, a camera turns it into a ray, and CastNearest merges
 * toolkit boxes with physics hits; raycastHit and raycastHitViewport then check the name in
 * CastNamed. They work only while a touch is being delivered. OnePointColliderObject asks the
 * event system about the pointer instead, and FindGuiGameObject searches by name without any ray.
 */
#include "framework/utils/game_utils_rays.h"

#include <cmath>
#include <string>

#include "engine/canvas/event_system.h"
#include "engine/core/check.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/math/vector.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_system.h"
#include "framework/app/framework_runtime.h"
#include "framework/behaviours/dev_draw.h"
#include "framework/utils/active_ui_root.h"
#include "framework/utils/yx_utils.h"

namespace {

bool Finite(eng::Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The toolkit's box nearest along the ray. A box's ray parameter is taken in its object's
// local space with the direction mapped by the full inverse matrix, so it equals the
// distance along the world ray.
std::optional<GameUtilsRays::RaycastHit> NearestToolkitBox(eng::Runtime& rt, const eng::Ray& ray, float max_distance,
                                                           unsigned mask) {
  eng::UiSystem* ui = eng::UiSystem::Find(rt);
  if (!ui) return std::nullopt;
  std::optional<GameUtilsRays::RaycastHit> best;
  for (eng::UiCollider* box : ui->List<eng::UiCollider>()) {
    eng::Object& o = box->GetObject();
    if (!((mask >> o.Layer()) & 1u) || !o.ActiveInHierarchy()) continue;
    const eng::Mat4 to_local = o.GetTransform().WorldToLocalMatrix();
    const eng::Vec3 origin(to_local * eng::Vec4(ray.origin, 1.0f));
    // The w of 0 keeps the object's translation out of the direction. Normalising the result would
    // make t a local length, no longer comparable with max_distance or physics distances: in an
    // object scaled by 2, a box 6 world units away is 3 local units away, and the direction's
    // length of 0.5 brings t back to 6.
    const eng::Vec3 direction(to_local * eng::Vec4(ray.direction, 0.0f));
    if (!Finite(origin) || !Finite(direction)) continue;  // a zero scale has no local space
    const std::optional<float> t = box->Intersect(origin, direction);
    // At equal distances the box listed first stays.
    if (!t || *t > max_distance || (best && *t >= best->distance)) continue;
    GameUtilsRays::RaycastHit hit;
    hit.point = ray.GetPoint(*t);
    hit.distance = *t;
    hit.object = &o;
    hit.normal = eng::Normalize(o.GetTransform().TransformDirection(eng::Vec3(0, 0, 1)));
    // The object's own +z may point away from the viewer, so the normal is flipped when it runs
    // along the ray.
    if (eng::Dot(hit.normal, ray.direction) > 0) hit.normal = -hit.normal;
    best = hit;
  }
  return best;
}

// The current touch position in pixels; none (logged, naming the caller) outside delivery.
std::optional<eng::Vec2> TouchPoint(eng::Runtime& rt, const char* caller) {
  eng::UiSystem* ui = eng::UiSystem::Find(rt);
  eng::TouchRecord* touch = ui ? ui->Touches().CurrentTouch() : nullptr;
  // A run without a UI system ends here as well, since it also leaves touch null.
  if (!eng::Check(touch != nullptr, std::string("GameUtils.") + caller + ": no touch is being delivered"))
    return std::nullopt;
  return touch->pos;
}

// Logs a missing camera but still returns null, so each caller has to test the result.
eng::Camera* MainCamera(eng::Runtime& rt, const char* caller) {
  eng::Camera* camera = eng::Camera::Main(rt);
  eng::Check(camera != nullptr, std::string("GameUtils.") + caller + ": the scene has no main camera");
  return camera;
}

}  // namespace

std::optional<GameUtilsRays::RaycastHit> GameUtilsRays::CastNearest(const eng::Ray& ray, float max_distance,
                                                                    unsigned mask, bool toolkit_boxes) {
  eng::Runtime& rt = FrameworkRuntime();
  std::optional<RaycastHit> best;
  if (toolkit_boxes) best = NearestToolkitBox(rt, ray, max_distance, mask);
  // Only a strictly nearer physics hit replaces a toolkit box, so at equal distance the box wins.
  if (auto hit = eng::PhysicsWorld::Of(rt).Raycast(ray, max_distance, mask))
    if (!best || hit->distance < best->distance) best = hit;
  return best;
}

bool GameUtilsRays::CastNamed(const eng::Ray& ray, float max_distance, unsigned mask, bool toolkit_boxes,
                              std::string_view hitName, RaycastHit& hit) {
  const std::optional<RaycastHit> found = CastNearest(ray, max_distance, mask, toolkit_boxes);
  if (!found) return false;
  // Written before the name test: a nearer object with another name blocks the wanted one and is
  // what the caller finds in hit. When the ray meets nothing, hit keeps its old contents.
  hit = *found;
  const eng::Object* object = hit.object.Get();
  if (!object || object->GetName() != hitName) return false;
  DebugDraw::Of(FrameworkRuntime()).DrawLine(ray.origin, hit.point, eng::Color::kYellow, 1.0f);
  return true;
}

bool GameUtilsRays::raycastHit(std::string_view hitName, bool is2D, RaycastHit& hit, std::string_view layerMask,
                               float distance) {
  eng::Runtime& rt = FrameworkRuntime();
  const std::optional<eng::Vec2> touch = TouchPoint(rt, "raycastHit");
  if (!touch) return false;
  eng::Camera* camera = nullptr;
  if (is2D) {
    eng::UiCamera* ui_camera = eng::UiCamera::Main(rt);
    camera = ui_camera ? ui_camera->GetCamera() : nullptr;
    if (!eng::Check(camera != nullptr, "GameUtils.raycastHit: the scene has no UI camera")) return false;
  } else if (!(camera = MainCamera(rt, "raycastHit"))) {
    return false;
  }
  // These defaults stand unless a layer is named, so distance counts only together with layerMask:
  // a distance of 10 with an empty layerMask still casts without limit. A layer with index 5 gives
  // the mask 32.
  unsigned mask = eng::LayerTable::kDefaultRaycastMask;
  float max_distance = kUnlimited;
  if (!layerMask.empty()) {
    const int layer = rt.Layers().IndexOf(layerMask);
    if (!eng::Check(layer >= 0, "GameUtils.raycastHit: no layer is named " + std::string(layerMask))) return false;
    mask = 1u << layer;
    max_distance = distance;
  }
  return CastNamed(camera->ScreenPointToRay(*touch), max_distance, mask, is2D, hitName, hit);
}

bool GameUtilsRays::raycastHitViewport(std::string_view hitName, RaycastHit& hit) {
  eng::Runtime& rt = FrameworkRuntime();
  const std::optional<eng::Vec2> touch = TouchPoint(rt, "raycastHitViewport");
  // Without a touch the camera is not looked up, so one failure logs one message.
  eng::Camera* camera = touch ? MainCamera(rt, "raycastHitViewport") : nullptr;
  if (!camera) return false;
  // The touch point is in pixels: it becomes a viewport point before the ray is made.
  const eng::Vec3 viewport = camera->ScreenToViewportPoint(eng::Vec3(*touch, 0.0f));
  const eng::Ray ray = camera->ViewportPointToRay(eng::Vec2(viewport));
  return CastNamed(ray, kUnlimited, eng::LayerTable::kDefaultRaycastMask, false, hitName, hit);
}

void GameUtilsRays::turnToTouchPos(eng::Object* node, float time) {
  if (!eng::Check(node != nullptr, "GameUtils.turnToTouchPos: no object to turn")) return;
  eng::Runtime& rt = FrameworkRuntime();
  const std::optional<eng::Vec2> touch = TouchPoint(rt, "turnToTouchPos");
  eng::Camera* camera = touch ? MainCamera(rt, "turnToTouchPos") : nullptr;
  if (!camera) return;
  // Toolkit boxes are left out by the default argument, so an interface box never becomes the
  // point to face. With no hit, no tween is started.
  const auto hit = CastNearest(camera->ScreenPointToRay(*touch), kUnlimited, eng::LayerTable::kDefaultRaycastMask);
  if (hit) eng::TweenManager::Of(rt).LookAt(node, hit->point, time);
}

eng::Object* GameUtilsRays::OnePointColliderObject(std::string_view name) {
  eng::Runtime& rt = FrameworkRuntime();
  eng::EventSystem* events = eng::EventSystem::Current(rt);
  if (!eng::Check(events != nullptr, "GameUtils.OnePointColliderObject: the scene has no event system")) return nullptr;
  // With a name, the walk passes over other elements down to the first match. With an empty name
  // it ends at the first result, even when that result's object is gone and the answer is none.
  for (const eng::RaycastResult& result : events->RaycastAll(rt.Service<eng::Input>().PointerPosition())) {
    eng::Object* object = result.object.Get();
    if (object && (name.empty() || object->GetName() == name)) return object;
    if (name.empty()) return nullptr;  // only the top-most element counts
  }
  return nullptr;
}

eng::Object* GameUtilsRays::FindGuiGameObject(std::string_view name) {
  return YxUtils::FindGameObjectByNameInAllChildren(ActiveUiRootObject(), name);
}
