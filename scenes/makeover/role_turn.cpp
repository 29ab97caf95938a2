/*
 * Lets a finger drag turn the object about its y axis. InitTouchEvent must run first: it adds the
 * touch components and records the start angle in mOrginAngle, which ResetLookAt later returns to.
 * Both the drag handler and ResetLookAt set the target in mRoleAngle and go through TurnTo.
 */
#include "scenes/makeover/role_turn.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/tween/tween_manager.h"
#include "widgets/drag_object.h"

void RoleTurn::InitTouchEvent(eng::Vec3 size, eng::Vec3 center) {
  eng::Object& role = GetObject();
  auto* box = role.AddComponent<eng::BoxCollider>();
  box->SetSize(size);
  box->SetCenter(center);
  box->SetTrigger(true);
  auto* drag = role.AddComponent<DragObject>();
  drag->NoTouchEffect = true;
  drag->CanDragMove = false;
  mRoleAngle = mOrginAngle = role.GetTransform().LocalEulerAngles().y;
  eng::Ref<RoleTurn> self(this);
  drag->OnTouchBegin.Add([self](DragObject*) {
    if (self) self->mIsMoved = false;
    return false;
  });
  drag->OnMoving.Add([self](DragObject*, eng::Vec2 delta) {
    if (!self) return false;
    self->mIsMoved = true;
    // Steps add to the target, not to the live rotation, so degrees cut off with a killed tween
    // still count: from 180, steps of 20 and 100 give 175, then 160.
    self->mRoleAngle += std::clamp(delta.x, -kStepClamp, kStepClamp) * kDegreesPerUnit;
    self->TurnTo(self->mRoleAngle, kStepTime);
    return false;
  });
  // The character stays turned where the finger left her.
  drag->OnTouchEnd.Add([](DragObject*) { return true; });
}

void RoleTurn::ResetLookAt() {
  mRoleAngle = mOrginAngle;
  TurnTo(mRoleAngle, kResetTime);
}

void RoleTurn::TurnTo(float angle, float duration) {
  eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
  // Without this, two rotation tweens would drive the same object.
  tweens.Kill(eng::TweenId(&GetObject()), eng::TweenMatch::Target);
  tweens.RotateLocal(&GetObject(), eng::Vec3(0.0f, angle, 0.0f), duration);
}
