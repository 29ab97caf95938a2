#pragma once
// Mesh, bounds and renderer operations of YxUtils.

#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/bounds.h"

namespace eng {
class MeshCollider;
class Shader2D;
class SkinnedMeshRenderer;
}  // namespace eng

class YxUtilsMeshes {
 public:
  // The world box of go and its subtree: each object's mesh box through its frame (a skinned
  // mesh's local box through its root bone), or, without either, its own position. An inactive object counts as an empty box at the world
  // origin, children and all.
  static eng::Bounds CalcGamaObjectBoundsInWorld(eng::Object* go);
  // Moves the mesh colliders of target's active subtree into one new mesh collider on target
  // (their rigid bodies go too, with destroyRigidbody); the removed ones go at this frame's
  // end. Returns the new collider.
  static eng::MeshCollider* CombineMeshCollidersToTarget(eng::Object* target, bool destroyRigidbody = true);

  // Every renderer on an active object of go's subtree puts its object on the named layer; an
  // unknown name is an error and changes nothing.
  static void SetAllRenderersLayer(eng::Object* go, std::string_view layerName);
  // The renderer's own material of go and of every object below it (in child order) gets
  // the shader; renderers without a material are skipped.
  static void SetShader(eng::Object* go, const eng::Shader2D* shader);
  // Moves the first skinned mesh of newSkinObject's active subtree onto the skeleton
  // targetBones: bones, root bone and the spring bones and colliders of its spring skeleton
  // are replaced by their namesakes there (bones without one leave the bone list), the mesh's
  // object moves to newSkinObject's parent and newSkinObject goes at this frame's end. None,
  // with an error, when there is no skinned mesh.
  static eng::SkinnedMeshRenderer* Skin2Skeleton(eng::Object* newSkinObject, const std::vector<eng::Object*>& targetBones);
};
