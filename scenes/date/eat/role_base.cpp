/*
 * Runs a seated character's meals and gestures through the animator integer "eat". Eat closes the
 * box, notes the prop and starts its clip; while it plays, RoleAnimationEvent shows and hides the
 * prop and calls ClipClosed. The clip's completion then enters EndEat, which tidies up if that
 * call never came, returns the animator to idle and lets the character take props again after a
 * delay. Communicate and EndGesture are the matching pair for gestures. Callbacks hold a Ref and
 * test it, since the character may be gone by then.
 */
#include "scenes/date/eat/role_base.h"

#include "characters/animation/custom_animator.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "framework/timers/schedule.h"
#include "scenes/date/eat/eat_scene.h"
#include "scenes/date/eat/food.h"
#include "scenes/home/damp_box.h"

void RoleBase::Describe(eng::TypeBuilder<RoleBase>& b) {
  b.Field("fork", &RoleBase::fork)
      .Field("plate", &RoleBase::plate)
      .Field("nodeLeft", &RoleBase::nodeLeft)
      .Field("nodeRight", &RoleBase::nodeRight)
      .Field("canEat", &RoleBase::canEat)
      .Field("box", &RoleBase::box);
}

std::string RoleBase::Who() const { return "EatScene: " + GetObject().GetName(); }

void RoleBase::OnStart() {
  ani = GetObject().GetComponent<CustomAnimator>();
  mPbase = EatScene::Find(GetRuntime());
  if (!ani) eng::LogWarning(Who() + " has no CustomAnimator");
  if (!fork) eng::LogWarning(Who() + " has no fork");
  if (!plate) eng::LogWarning(Who() + " has no plate");
  if (!box) eng::LogWarning(Who() + " has no box");
}

int RoleBase::AnimatorInt(const std::string& name) const {
  const CustomAnimator* a = ani.Get();
  const eng::Animator* animator = a ? a->animator.Get() : nullptr;
  return animator ? animator->GetInteger(name) : 0;
}

float RoleBase::AniTime() const {
  const CustomAnimator* a = ani.Get();
  const eng::Animator* animator = a ? a->animator.Get() : nullptr;
  return animator ? animator->NextStateInfo(0).length : 0.0f;
}

void RoleBase::Eat(Food* food) {
  if (DampBox* b = box.Get()) b->ForceClose();
  canEat = false;
  mEating = true;
  ObjInHand = food ? &food->GetObject() : nullptr;
  // Noted now because only the prop's object is kept, and the clean-up needs to know whether to
  // destroy it (dish) or hide it (drink).
  mDish = food && !food->drink;
  CustomAnimator* a = ani.Get();
  // Starts false for a real clip, so that only its closing event can set it; with no clip there is
  // nothing to wait for.
  mClipClosed = !a;
  if (!a) {
    // Without an animator no clip can end the meal: end it at once so the prop comes back.
    EndEat();
    return;
  }
  const eng::Ref<RoleBase> self(this);
  a->PlayAnimation(kEat, food ? food->index : 0, [self](CustomAnimator*) {
    if (RoleBase* r = self.Get()) r->EndEat();
  });
}

void RoleBase::PutAwayWithoutClipEvent() {
  mClipClosed = true;
  const CustomAnimator* a = ani.Get();
  eng::Object* held = ObjInHand.Get();
  eng::LogWarning(Who() + ": the clip \"" + (a ? a->getCurrentInfo().name : std::string()) +
                  "\" ended without its closing event; " + (held ? held->GetName() : std::string("the prop")) +
                  " is put away");
  if (eng::Object* f = fork.Get()) f->SetActive(false);
  if (eng::Object* p = plate.Get()) p->SetActive(false);
  // Fork and plate are hidden before this return, so they go away even when the prop no longer
  // exists.
  if (!held) return;
  if (mDish) {
    GetRuntime().Destroy(held);
    ObjInHand = nullptr;
  } else {
    held->SetActive(false);
  }
}

void RoleBase::EndEat() {
  mEating = false;
  // Has to run before the animator is set back to 0 below, because the warning names the clip that
  // is current.
  if (!mClipClosed) PutAwayWithoutClipEvent();
  // The princess's box reopens after each meal. Another character's reopens only if interactState
  // is set and reports the partner's "eat" as 0, so a partner in a clip or gesture keeps it shut.
  if (DampBox* b = box.Get(); b && (mIsPrincess || (interactState && interactState(kEat) == 0))) b->ForceOpen();
  if (CustomAnimator* a = ani.Get()) a->PlayAnimation(kEat, 0, nullptr);
  // On the parent: the next animation on this object stops every timer of its own.
  eng::Object* parent = GetObject().Parent();
  const eng::Ref<RoleBase> self(this);
  Schedule::scheduleOnce(parent ? parent : &GetObject(), [self](float) {
    if (RoleBase* r = self.Get()) r->canEat = true;
  }, kEatAgainDelay);
  if (eatEvent) {
    const ED_Void event = eatEvent;  // the event may replace itself
    event();
  }
  if (EatScene* scene = mPbase.Get()) scene->SetFingerTipEnable(true);
}

void RoleBase::Communicate(int index) {
  eng::LogInfo(Who() + " gesture " + std::to_string(index));
  CustomAnimator* a = ani.Get();
  if (!a) {
    EndGesture(index);
    return;
  }
  a->PlayAnimation(kCanEat, false, nullptr);
  const eng::Ref<RoleBase> self(this);
  // The offset keeps gestures clear of the prop indexes: gesture 5 plays "eat" 9.
  a->PlayAnimation(kEat, index + kGestureBase, [self, index](CustomAnimator*) {
    if (RoleBase* r = self.Get()) r->EndGesture(index);
  });
}

void RoleBase::EndGesture(int index) {
  if (CustomAnimator* a = ani.Get()) {
    a->PlayAnimation(kCanEat, true, nullptr);
    a->PlayAnimation(kEat, 0, nullptr);
  }
  // Listeners run last, when the animator has already been told to go idle, so one may start the
  // next gesture.
  if (!aniEvent.Empty()) aniEvent.Invoke(index);
}
