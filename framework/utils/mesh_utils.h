#pragma once
// Mesh, bounds and renderer operations of YxUtils. Moving a skin onto another skeleton, spring
// bones and all, is the toolkit's part of the group (toolkit/skin_to_skeleton.h).

#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/bounds.h"

namespace eng {
class MeshCollider;
class Shader2D;
}  // namespace eng

namespace YxUtilsMeshes {
// The world box of go and its subtree: each object's mesh box through its frame (a skinned
// mesh's local box through its root bone), or, without either, its own position. An inactive object counts as an empty box at the world
// origin, children and all.
eng::Bounds CalcGamaObjectBoundsInWorld(eng::Object* go);
// Moves the mesh colliders of target's active subtree into one new mesh collider on target
// (their rigid bodies go too, with destroyRigidbody); the removed ones go at this frame's
// end. Returns the new collider.
eng::MeshCollider* CombineMeshCollidersToTarget(eng::Object* target, bool destroyRigidbody = true);

// Every renderer on an active object of go's subtree puts its object on the named layer; an
// unknown name is an error and changes nothing.
void SetAllRenderersLayer(eng::Object* go, std::string_view layerName);
// The renderer's own material of go and of every object below it (in child order) gets
// the shader; renderers without a material are skipped.
void SetShader(eng::Object* go, const eng::Shader2D* shader);
}  // namespace YxUtilsMeshes
