/*
 * Gives the dress-up princess an animation wrapper at awake and a drag turn at start, and passes
 * her clip events on to listeners. Describe registers the handlers under the names the clips call,
 * so those strings must stay.
 */
#include "scenes/makeover/p002_role.h"

#include "engine/core/object.h"

void P002Role::Describe(eng::TypeBuilder<P002Role>& b) {
  b.Method("PoseEnding", &P002Role::PoseEnding).Method("AniFinish", &P002Role::AniFinish);
}

void P002Role::SuperAwake() {
  PrincessRole::SuperAwake();
  mAnimatorEntity = eng::Ref<AnimatorEntity>(GetObject().GetOrAddComponent<AnimatorEntity>());
}

void P002Role::SuperStart() {
  PrincessRole::SuperStart();
  RoleTurn* turn = GetObject().GetOrAddComponent<RoleTurn>();
  turn->InitTouchEvent(kTouchSize, kTouchCenter);
  mTurn = eng::Ref<RoleTurn>(turn);
}

void P002Role::ResetLookAt() {
  if (RoleTurn* turn = mTurn.Get()) turn->ResetLookAt();
}

// The clip's string is dropped; listeners get no argument.
void P002Role::PoseEnding(std::string) { OnPoseEnding.Invoke(); }

void P002Role::AniFinish(std::string) { OnAniFinish.Invoke(); }
