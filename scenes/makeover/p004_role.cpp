/*
 * Connects the prince to his animator, his idle controller and his touch turn. SuperAwake finds
 * the animator and subscribes to state changes; SuperStart adds the turn. A reaction is an
 * animator integer written by SetAnimatorByParam, and it stays set until the watcher reports the
 * idle state.
 */
#include "scenes/makeover/p004_role.h"

#include "characters/animation/animator_state_watcher.h"
#include "characters/animation/random_idle_controller.h"
#include "engine/core/object.h"

void P004Role::Describe(eng::TypeBuilder<P004Role>& b) {
  b.Method("PoseEnding", &P004Role::PoseEnding).Method("AniFinish", &P004Role::AniFinish);
}

void P004Role::SuperAwake() {
  PrinceRole::SuperAwake();
  eng::Object& prince = GetObject();
  mAnimator = eng::Ref<eng::Animator>(prince.GetComponentInChildren<eng::Animator>());
  AnimatorStateWatcher* watcher = prince.GetOrAddComponent<AnimatorStateWatcher>();
  mAnimatorStateMachine = eng::Ref<AnimatorStateWatcher>(watcher);
  eng::Ref<P004Role> self(this);
  watcher->onStateEnter.Add([self](eng::Animator*, const eng::AnimatorStateInfo& state, int) {
    if (self) self->OnAnimatorStateEnter(state);
  });
  // Unlike the watcher, this controller is looked up but not added, so a prince without one simply
  // leaves the Ref empty.
  if (RandomIdleController* idle = prince.GetComponent<RandomIdleController>()) {
    randomIdleController = eng::Ref<RandomIdleController>(idle);
    idle->OnTrigger.Add([self] { if (self) self->RandomAnimation(); });
    idle->setIsEnable(false);
  }
}

void P004Role::SuperStart() {
  PrinceRole::SuperStart();
  RoleTurn* turn = GetObject().GetOrAddComponent<RoleTurn>();
  turn->InitTouchEvent(kTouchSize, kTouchCenter);
  mTurn = eng::Ref<RoleTurn>(turn);
}

// During a transition both the state being left and the one being entered count as playing.
// Without an animator nothing does.
bool P004Role::IsPlaying(std::string_view name, int layerIndex) const {
  const eng::Animator* animator = mAnimator.Get();
  if (!animator) return false;
  if (animator->IsInTransition(layerIndex) && animator->NextStateInfo(layerIndex).IsName(name)) return true;
  return animator->CurrentStateInfo(layerIndex).IsName(name);
}

bool P004Role::SetAnimatorByParam(const std::string& name, int value, bool canOverplay) {
  eng::Animator* animator = mAnimator.Get();
  if (!animator || (!canOverplay && IsPlaying(name, 0))) return false;
  animator->SetInteger(name, value);
  return true;
}

void P004Role::OnAnimatorStateEnter(const eng::AnimatorStateInfo& state) {
  // Passing true skips the playing check, so only a missing animator can stop the reset to 0.
  if (state.IsName(kIdle)) SetAnimatorByParam(kDressTypeParam, 0, true);
}

void P004Role::ResetLookAt() {
  if (RoleTurn* turn = mTurn.Get()) turn->ResetLookAt();
}

void P004Role::PoseEnding(std::string) { OnPoseEnding.Invoke(); }

void P004Role::AniFinish(std::string) { OnAniFinish.Invoke(); }
