#pragma once
// Ray casts from the current touch point, pointer lookups and interface lookups of GameUtils.
//
// Casts through the UI camera see the widget toolkit's boxes (which in this engine are not
// physics colliders) and the physics world's colliders; every other cast sees the physics
// colliders only, so a 3D ray never stops on an interface box it happens to cross. The
// nearest hit wins. A toolkit box is flat: its hit has no physics collider, and its normal
// is the box's plane normal facing the ray.

#include <limits>
#include <optional>
#include <string_view>

#include "engine/core/object.h"
#include "engine/math/ray.h"
#include "engine/physics/collider.h"

class GameUtilsRays {
 public:
  using RaycastHit = eng::RaycastHit;
  static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

  // True when the ray from the camera through the current touch point hits a collider whose
  // object is named hitName (a yellow debug line to the hit point then shows for 1 second);
  // `hit` holds the nearest hit, also when its name differs.
  // The camera is the toolkit's main UI camera when is2D, else the main camera. A non-empty
  // layerMask names the one layer seen, up to `distance`; an empty one casts without limit
  // on the default layers. Outside touch delivery there is no touch point: false, logged.
  static bool raycastHit(std::string_view hitName, bool is2D, RaycastHit& hit, std::string_view layerMask = "",
                         float distance = 100);
  // The same test, unlimited, for the main camera's ray through the current touch point.
  static bool raycastHitViewport(std::string_view hitName, RaycastHit& hit);
  // When the main camera's ray through the touch point hits anything, turns `node` over
  // `time` seconds (a look-at tween) to face the hit point.
  static void turnToTouchPos(eng::Object* node, float time = 0.1f);
  // Of the canvas elements under the pointer (top-most first): the first one's object for an
  // empty name, else the first whose object is named `name`; none when there is none.
  static eng::Object* OnePointColliderObject(std::string_view name = "");

  // The first object named `name` below the active "UI Root" (inactive ones included), in
  // the order of YxUtils::FindGameObjectByNameInAllChildren. None when there is no such
  // object or no UI root.
  static eng::Object* FindGuiGameObject(std::string_view name);
  // Its component T; none when there is no such object or it has no T.
  template <class T>
  static T* FindGuiComponent(std::string_view name) {
    eng::Object* found = FindGuiGameObject(name);
    return found ? found->GetComponent<T>() : nullptr;
  }

  // The nearest collider the ray meets within max_distance on the layers of `mask`; the
  // toolkit's boxes count when `toolkit_boxes`.
  static std::optional<RaycastHit> CastNearest(const eng::Ray& ray, float max_distance, unsigned mask,
                                               bool toolkit_boxes = false);

 protected:
  // CastNearest into `hit`; true when there is a hit and its object is named hitName.
  static bool CastNamed(const eng::Ray& ray, float max_distance, unsigned mask, bool toolkit_boxes,
                        std::string_view hitName, RaycastHit& hit);
};
