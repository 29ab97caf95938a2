/*
 * Gives the dressable princess an animation wrapper at awake and a drag turn at start, and saves
 * her layers at destruction. Both accessors return null until their hook has run.
 */
#include "scenes/makeover/p001_role.h"

#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "framework/utils/yx_utils.h"

void P001Role::SuperAwake() {
  PrincessRole::SuperAwake();
  mAnimatorEntity = eng::Ref<AnimatorEntity>(GetObject().GetOrAddComponent<AnimatorEntity>());
}

void P001Role::SuperStart() {
  PrincessRole::SuperStart();
  RoleTurn* turn = GetObject().GetOrAddComponent<RoleTurn>();
  turn->InitTouchEvent(kTouchSize, kTouchCenter);
  mTurn = eng::Ref<RoleTurn>(turn);
}

void P001Role::SuperDestroy() {
  // Saves before the base class takes the princess down.
  SaveMakeUp();
  PrincessRole::SuperDestroy();
}

void P001Role::ResetLookAt() {
  if (RoleTurn* turn = mTurn.Get()) turn->ResetLookAt();
}

eng::Material* P001Role::GetEyelashMaterial() const {
  eng::Object* body = YxUtils::FindGameObjectByNameInAllChildren(&GetObject(), kBodyMesh);
  eng::Renderer* renderer = body ? body->GetComponent<eng::Renderer>() : nullptr;
  if (!renderer) return nullptr;
  const auto materials = renderer->Materials();
  // The body needs at least five materials: with four, 4 > 4 fails and the result is null.
  return materials.size() > kEyelashMaterialIndex ? materials[kEyelashMaterialIndex].Get() : nullptr;
}
