/*
 * Sends a parameter or state change to the animator and times a callback for it. The public play
 * calls go through SetParameter or PlayState, and both end in CheckCompletion, which replaces the
 * timers the object had with one for the new callback. That timer belongs to the object, not to
 * this component, so it checks on each step that the component is still there.
 */
#include "characters/animation/custom_animator.h"

#include <memory>

#include "characters/animation/animator_lookup.h"
#include "engine/core/log.h"
#include "framework/utils/game_utils_checks.h"
#include "framework/timers/schedule.h"

namespace {
constexpr const char* kWho = "CustomAnimator";
}

void CustomAnimator::Describe(eng::TypeBuilder<CustomAnimator>& b) {
  b.Field("transtionTime", &CustomAnimator::transtionTime)
      .Field("currentName", &CustomAnimator::currentName)
      .Field("currentLayer", &CustomAnimator::currentLayer);
}

void CustomAnimator::OnCreate() {
  animator = characters::FindAnimatorInChildren(GetObject());
  GameUtilsChecks::ASSERT(animator.Alive(), "animtor null");
}

eng::Animator* CustomAnimator::Driven(std::string_view call) const {
  eng::Animator* a = animator.Get();
  if (!a) eng::LogError(std::string(kWho) + "." + std::string(call) + ": " + GetName() + " has no animator");
  return a;
}

// The member pointer picks the setter for the value's type. CheckCompletion runs with or without
// an animator, so in both cases the earlier completion is dropped and the new callback timed.
template <class V>
void CustomAnimator::SetParameter(const std::string& name, V value, AnimatorCallBack callBack,
                                  void (eng::Animator::*set)(std::string_view, V)) {
  if (eng::Animator* a = Driven("PlayAnimation")) {
    characters::CheckParameterExists(*a, name, kWho);
    (a->*set)(name, value);
  }
  CheckCompletion(name, std::move(callBack));
}

void CustomAnimator::PlayAnimation(const std::string& name, float value, AnimatorCallBack callBack) {
  SetParameter(name, value, std::move(callBack), &eng::Animator::SetFloat);
}

void CustomAnimator::PlayAnimation(const std::string& name, bool value, AnimatorCallBack callBack) {
  SetParameter(name, value, std::move(callBack), &eng::Animator::SetBool);
}

void CustomAnimator::PlayAnimation(const std::string& name, int value, AnimatorCallBack callBack) {
  SetParameter(name, value, std::move(callBack), &eng::Animator::SetInteger);
}

// `play` is called before the return and never stored, which lets the callers' lambdas capture
// their arguments by reference.
void CustomAnimator::PlayState(const std::string& name, AnimatorCallBack callBack, std::string_view call,
                               const std::function<void(eng::Animator&)>& play) {
  if (eng::Animator* a = Driven(call)) {
    characters::CheckStateExists(*a, name, kWho);
    play(*a);
  }
  CheckCompletion(name, std::move(callBack));
}

void CustomAnimator::CrossFade(const std::string& name, float transitionDuration, AnimatorCallBack callBack) {
  PlayState(name, std::move(callBack), "CrossFade", [&](eng::Animator& a) { a.CrossFade(name, transitionDuration); });
}

void CustomAnimator::Play(const std::string& name, AnimatorCallBack callBack) {
  PlayState(name, std::move(callBack), "Play", [&](eng::Animator& a) { a.Play(name); });
}

void CustomAnimator::CheckCompletion(const std::string& name, AnimatorCallBack callBack) {
  currentName = name;
  // Must come before the new timer is made, which it would otherwise stop too. It also runs for an
  // empty callback, so such a call still cancels the pending completion.
  Schedule::stopAllSchedule(&GetObject());
  if (!callBack) return;
  // The timer stops itself after the callback, and only itself: the callback may have made
  // a play call that started the next completion's timer.
  auto timer = std::make_shared<eng::Ref<Schedule>>();
  // The lambda shares the holder made above instead of copying the handle, because the handle
  // exists only once schedule has returned.
  eng::Ref<CustomAnimator> self(this);
  *timer = Schedule::schedule(&GetObject(), [self, timer, callBack](float elapsed) {
    CustomAnimator* me = self.Get();
    if (!me) {
      if (Schedule* t = timer->Get()) t->SetRun(false);
      return;
    }
    const eng::AnimatorStateInfo info = me->getCurrentInfo();
    // With a length of 1.2 s and transtionTime 0.3 the callback comes at the first step with about
    // 1.5 s elapsed. If the current state changes to one of 2 s before that, the limit becomes 2.3
    // s, still counted from the play call.
    if (elapsed < info.length + me->transtionTime) return;
    callBack(me);
    if (Schedule* t = timer->Get()) t->SetRun(false);
  });
}

void CustomAnimator::PauseAnimation() {
  if (eng::Animator* a = Driven("PauseAnimation")) a->SetSpeed(0);
  // Runs even without an animator, so a pending completion is held back either way.
  Schedule::pauseAllSchedule(&GetObject());
}

void CustomAnimator::ResumeAnimation() {
  if (eng::Animator* a = Driven("ResumeAnimation")) a->SetSpeed(1);
  Schedule::resumeAllAction(&GetObject());
}

eng::AnimatorStateInfo CustomAnimator::getCurrentInfo() const {
  const eng::Animator* a = animator.Get();
  return a ? a->CurrentStateInfo(currentLayer) : eng::AnimatorStateInfo{};
}

bool CustomAnimator::IsPlaying(std::string_view name, int layerIndex) const {
  const eng::Animator* a = animator.Get();
  return a && characters::IsStatePlaying(*a, name, layerIndex);
}
