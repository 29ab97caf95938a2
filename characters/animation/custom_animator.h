#pragma once
// CustomAnimator: drives the state machine on its object (or below it) by named parameters
// and states, and calls a completion back once the state then current has had time to play
// through: at the first fixed step at which the seconds since the call reach the current
// state's length (read anew at each step) plus `transtionTime`.
//
// Every play call stops every framework timer (Schedule) on the object, whoever started it,
// so a pending completion is dropped by the next call. Pausing freezes the state machine
// and the object's timers, the pending completion with them.

#include <functional>
#include <string>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/anim/animator_state_info.h"
#include "engine/core/component.h"

class CustomAnimator : public eng::Component {
  ENG_COMPONENT(CustomAnimator, eng::Component)
 public:
  // Called with the wrapper that completed.
  using AnimatorCallBack = std::function<void(CustomAnimator* go)>;

  static void Describe(eng::TypeBuilder<CustomAnimator>& b);

  float transtionTime = 0;  // seconds added to the state's length before the completion
  std::string currentName;  // the name of the last play call (for display)
  int currentLayer = 0;     // the layer whose current state times the completion
  eng::Ref<eng::Animator> animator;  // found at creation

  void PlayAnimation(const std::string& name, float value, AnimatorCallBack callBack);
  void PlayAnimation(const std::string& name, bool value, AnimatorCallBack callBack);
  void PlayAnimation(const std::string& name, int value, AnimatorCallBack callBack);
  // `transitionDuration` is a fraction of the source state's length; any layer with the state.
  void CrossFade(const std::string& name, float transitionDuration, AnimatorCallBack callBack);
  // Any layer with the state; one already playing goes on from its current time.
  void Play(const std::string& name, AnimatorCallBack callBack);

  // Speed 0 and every Schedule on the object paused.
  void PauseAnimation();
  // Speed 1 (not a remembered speed) and every Schedule on the object resumed.
  void ResumeAnimation();

  // The current state of `currentLayer` (empty without an animator).
  eng::AnimatorStateInfo getCurrentInfo() const;
  bool IsPlaying(std::string_view name, int layerIndex = 0) const;

 protected:
  // Finds the animator; a derived wrapper may replace the step.
  void OnCreate() override;

 private:
  // Without an animator: logs, naming the call, and gives none.
  eng::Animator* Driven(std::string_view call) const;
  template <class V>
  void SetParameter(const std::string& name, V value, AnimatorCallBack callBack,
                    void (eng::Animator::*set)(std::string_view, V));
  void PlayState(const std::string& name, AnimatorCallBack callBack, std::string_view call,
                 const std::function<void(eng::Animator&)>& play);
  void CheckCompletion(const std::string& name, AnimatorCallBack callBack);
};
