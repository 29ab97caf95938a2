#pragma once
// AnimatorEntity: plays named states of the state machine on its own object and tells its
// listeners when the state it was asked to play has completed on a layer: when a transition
// away from it has finished, or, while it is current, once its normalised time is past the
// completion fraction times the loop count. The progress path is level-triggered: it raises
// again on every frame while the state stays current past the threshold, so a listener that
// wants one notice removes itself in its handler.
//
// The check runs every frame, before the animation step, so it sees the state as the last
// step left it.

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_state_info.h"
#include "engine/core/component.h"
#include "engine/core/multicast.h"

class AnimatorEntity : public eng::Component {
  ENG_COMPONENT(AnimatorEntity, eng::Component)
 public:
  using AnimationStateCompleted = eng::Multicast<>;
  using AnimationStateCompletedWithName = eng::Multicast<const std::string& /*name*/, AnimatorEntity* /*sender*/>;

  static void Describe(eng::TypeBuilder<AnimatorEntity>& b);

  AnimationStateCompleted OnAnimationCompleted;
  AnimationStateCompletedWithName OnAnimationCompletedWithName;
  eng::Ref<eng::Animator> mAnimator;  // the animator of this object (added when missing)

  // Plays `name` (a restart from 0 when it is the layer's tracked state, else a cross-fade of
  // `transitionDuration` of the source's length on any layer with the state) and tracks it on
  // `layerIndex`. False, changing nothing, without an animator, for a layer the animator
  // lacks, or when !canOverplay and `name` plays on layer 0 (always layer 0).
  virtual bool PlayAnimation(const std::string& name, float transitionDuration = 0.1f, int loopCount = 1,
                             float aniOverProgress = 1.0f, bool canOverplay = true, int layerIndex = 0);
  // A hook for derived entities; nothing here.
  virtual void StopAnimation();

  // During a transition of the layer: its next or current state has the name; else its current.
  bool IsPlaying(std::string_view name, int layerIndex = 0) const;
  // Plays `name` (0.1, one loop, fraction 1, layer 0) after `delay` seconds, through the
  // method "DelayPlay"; a second delayed play before the first fires overwrites the name.
  void DelayPlayAnimation(float delay, const std::string& name);
  void DelayPlay();

  // Animator speed 0 / 1; tracking goes on.
  void PauseAnimation();
  void ResumeAnimation();

 protected:
  void OnCreate() override;
  void OnFrame() override;

  // Takes the animator and sizes the per-layer tracking to its layers.
  virtual void InitAnimator();
  virtual void OnTick() {}
  virtual void OnPreTick() {}
  virtual void OnNotifyAnimationCompleted(const std::string& /*name*/) {}

  int mLoopCount = 0;
  bool mOpenStateTest = false;
  float mAniOverProgress = 0.9f;
  std::string mDelayAniName;
  std::vector<std::string> mLastStateName;
  std::vector<bool> mLayerStateIsInTranslated;
  std::vector<eng::AnimatorStateInfo> mLastAnimatorStateInfo;

 private:
  // Grows the per-layer arrays when the animator has gained layers since.
  void FitLayers(int count);
  void CheckLayer(eng::Animator& animator, int layer);
  void RaiseCompleted(int layer);
};
