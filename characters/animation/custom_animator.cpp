#include "characters/animation/custom_animator.h"

#include <memory>

#include "characters/animation/animator_lookup.h"
#include "engine/core/log.h"
#include "framework/game_utils_checks.h"
#include "framework/schedule.h"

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

void CustomAnimator::PlayAnimation(const std::string& name, float value, AnimatorCallBack callBack) {
  if (eng::Animator* a = Driven("PlayAnimation")) {
    characters::CheckParameterExists(*a, name, kWho);
    a->SetFloat(name, value);
  }
  CheckCompletion(name, std::move(callBack));
}

void CustomAnimator::PlayAnimation(const std::string& name, bool value, AnimatorCallBack callBack) {
  if (eng::Animator* a = Driven("PlayAnimation")) {
    characters::CheckParameterExists(*a, name, kWho);
    a->SetBool(name, value);
  }
  CheckCompletion(name, std::move(callBack));
}

void CustomAnimator::PlayAnimation(const std::string& name, int value, AnimatorCallBack callBack) {
  if (eng::Animator* a = Driven("PlayAnimation")) {
    characters::CheckParameterExists(*a, name, kWho);
    a->SetInteger(name, value);
  }
  CheckCompletion(name, std::move(callBack));
}

void CustomAnimator::CrossFade(const std::string& name, float transitionDuration, AnimatorCallBack callBack) {
  if (eng::Animator* a = Driven("CrossFade")) {
    characters::CheckStateExists(*a, name, kWho);
    a->CrossFade(name, transitionDuration);
  }
  CheckCompletion(name, std::move(callBack));
}

void CustomAnimator::Play(const std::string& name, AnimatorCallBack callBack) {
  if (eng::Animator* a = Driven("Play")) {
    characters::CheckStateExists(*a, name, kWho);
    a->Play(name);
  }
  CheckCompletion(name, std::move(callBack));
}

void CustomAnimator::CheckCompletion(const std::string& name, AnimatorCallBack callBack) {
  currentName = name;
  Schedule::stopAllSchedule(&GetObject());
  if (!callBack) return;
  // The timer stops itself after the callback, and only itself: the callback may have made
  // a play call that started the next completion's timer.
  auto timer = std::make_shared<eng::Ref<Schedule>>();
  eng::Ref<CustomAnimator> self(this);
  *timer = Schedule::schedule(&GetObject(), [self, timer, callBack](float elapsed) {
    CustomAnimator* me = self.Get();
    if (!me) {
      if (Schedule* t = timer->Get()) t->SetRun(false);
      return;
    }
    const eng::AnimatorStateInfo info = me->getCurrentInfo();
    if (elapsed < info.length + me->transtionTime) return;
    callBack(me);
    if (Schedule* t = timer->Get()) t->SetRun(false);
  });
}

void CustomAnimator::PauseAnimation() {
  if (eng::Animator* a = Driven("PauseAnimation")) a->SetSpeed(0);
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
