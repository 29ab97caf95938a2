#pragma once
// AnimatorStateWatcher: watches the state machine on its own object and raises, for every
// layer and every frame, either an entry (the reported state's name hash differs from the
// one last reported) or an update; on the frame a transition has ended, an exit carrying the
// state the transition started from comes first. During a transition the reported state is
// the destination, so entry comes at the first frame of the transition, not at its end.
// The first frame reports entry of every layer's current state.

#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_state_info.h"
#include "engine/core/component.h"
#include "engine/core/multicast.h"

class AnimatorStateWatcher : public eng::Component {
  ENG_COMPONENT(AnimatorStateWatcher, eng::Component)
 public:
  using AnimatorStateEvent =
      eng::Multicast<eng::Animator* /*animator*/, const eng::AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/>;

  static void Describe(eng::TypeBuilder<AnimatorStateWatcher>& b);

  AnimatorStateEvent onStateEnter;
  AnimatorStateEvent onStateUpdate;
  AnimatorStateEvent onStateExit;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

  // Each raises its event; a derived watcher may replace them.
  virtual void OnStateEnter(eng::Animator* animator, const eng::AnimatorStateInfo& stateInfo, int layerIndex);
  virtual void OnStateUpdate(eng::Animator* animator, const eng::AnimatorStateInfo& stateInfo, int layerIndex);
  virtual void OnStateExit(eng::Animator* animator, const eng::AnimatorStateInfo& stateInfo, int layerIndex);

 private:
  void FitLayers(int count);
  void WatchLayer(eng::Animator& animator, int layer);

  eng::Ref<eng::Animator> mAnimator;
  std::vector<int> mLayerLastStateNameHash;
  std::vector<eng::AnimatorStateInfo> mLayerLastStateInfos;
  std::vector<bool> mLayerStateIsInTranslated;
};
