/*
 * Compares each animator layer with what it last reported and turns the difference into enter,
 * update and exit calls. OnStart takes the animator and sizes the per-layer memory; OnFrame then
 * walks the layers. The virtual handlers raise the events, so an override that does not call the
 * base silences its event.
 */
#include "characters/animation/animator_state_watcher.h"

#include "characters/animation/animator_lookup.h"

void AnimatorStateWatcher::Describe(eng::TypeBuilder<AnimatorStateWatcher>&) {}

// The animator is added at once, as the component needs one on its object.
void AnimatorStateWatcher::OnCreate() { characters::RequireAnimator(GetObject()); }

void AnimatorStateWatcher::OnStart() {
  mAnimator = GetObject().GetComponent<eng::Animator>();
  const int count = mAnimator ? mAnimator->LayerCount() : 0;
  mLayerLastStateNameHash.assign(count, -1);
  mLayerLastStateInfos.assign(count, eng::AnimatorStateInfo{});
  mLayerStateIsInTranslated.assign(count, false);
}

void AnimatorStateWatcher::FitLayers(int count) {
  if (count <= static_cast<int>(mLayerLastStateNameHash.size())) return;
  // A layer gained later starts at -1 like those sized in OnStart, so its first report is an entry
  // too.
  mLayerLastStateNameHash.resize(count, -1);
  mLayerLastStateInfos.resize(count);
  mLayerStateIsInTranslated.resize(count, false);
}

void AnimatorStateWatcher::OnFrame() {
  eng::Animator* a = mAnimator.Get();
  if (!a) return;
  const int count = a->LayerCount();
  FitLayers(count);
  for (int layer = 0; layer < count; ++layer) WatchLayer(*a, layer);
}

void AnimatorStateWatcher::WatchLayer(eng::Animator& a, int layer) {
  eng::AnimatorStateInfo reported;
  if (a.IsInTransition(layer)) {
    reported = a.NextStateInfo(layer);
    // The source state is saved on the first frame of the transition, as it is no longer the
    // current one when the exit is raised.
    if (!mLayerStateIsInTranslated[layer]) {
      mLayerLastStateInfos[layer] = a.CurrentStateInfo(layer);
      mLayerStateIsInTranslated[layer] = true;
    }
  } else {
    reported = a.CurrentStateInfo(layer);
    if (mLayerStateIsInTranslated[layer]) {
      mLayerStateIsInTranslated[layer] = false;
      OnStateExit(&a, mLayerLastStateInfos[layer], layer);
    }
  }
  // For A to B this gives enter B on the first frame, updates of B during the transition, then
  // exit A followed by an update of B. A transition from A to A leaves the hash unchanged, so it
  // gives updates and an exit but no entry.
  if (reported.full_path_hash != mLayerLastStateNameHash[layer]) {
    mLayerLastStateNameHash[layer] = reported.full_path_hash;
    OnStateEnter(&a, reported, layer);
  } else {
    OnStateUpdate(&a, reported, layer);
  }
}

void AnimatorStateWatcher::OnStateEnter(eng::Animator* animator, const eng::AnimatorStateInfo& stateInfo,
                                        int layerIndex) {
  onStateEnter.Invoke(animator, stateInfo, layerIndex);
}

void AnimatorStateWatcher::OnStateUpdate(eng::Animator* animator, const eng::AnimatorStateInfo& stateInfo,
                                         int layerIndex) {
  onStateUpdate.Invoke(animator, stateInfo, layerIndex);
}

void AnimatorStateWatcher::OnStateExit(eng::Animator* animator, const eng::AnimatorStateInfo& stateInfo,
                                       int layerIndex) {
  onStateExit.Invoke(animator, stateInfo, layerIndex);
}
