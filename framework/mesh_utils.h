#pragma once
// Mesh, bounds and renderer operations of YxUtils.

#include "engine/core/object.h"
#include "engine/math/bounds.h"

namespace eng {
class MeshCollider;
}

class YxUtilsMeshes {
 public:
  // The world box of go and its subtree: each object's mesh box (or, without one, its own
  // position) through its frame. An inactive object counts as an empty box at the world
  // origin, children and all.
  static eng::Bounds CalcGamaObjectBoundsInWorld(eng::Object* go);
  // Moves the mesh colliders of target's active subtree into one new mesh collider on target
  // (their rigid bodies go too, with destroyRigidbody); the removed ones go at this frame's
  // end. Returns the new collider.
  static eng::MeshCollider* CombineMeshCollidersToTarget(eng::Object* target, bool destroyRigidbody = true);
};
