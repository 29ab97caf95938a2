/*
 * Turns the animator's per-layer state into completion notices for states started by name. A play
 * call records the name for its layer and switches on the check, which on later frames compares
 * the layers' current and next states with the recorded names. Fraction and loop count are held
 * once, so the latest play call sets them for all layers. Listeners run inside the check and may
 * start another state from there.
 */
#include "characters/animation/animator_entity.h"

#include <string>

#include "characters/animation/animator_lookup.h"
#include "engine/core/log.h"

void AnimatorEntity::Describe(eng::TypeBuilder<AnimatorEntity>& b) { b.Method("DelayPlay", &AnimatorEntity::DelayPlay); }

void AnimatorEntity::OnCreate() { InitAnimator(); }

void AnimatorEntity::InitAnimator() {
  mAnimator = characters::RequireAnimator(GetObject());
  const int count = mAnimator ? mAnimator->LayerCount() : 0;
  mLastStateName.assign(count, std::string());
  mLayerStateIsInTranslated.assign(count, false);
  mLastAnimatorStateInfo.assign(count, eng::AnimatorStateInfo{});
}

// The arrays only grow and keep their entries, so tracking survives added layers. Call it before
// indexing by an animator layer, since the sizes otherwise date from InitAnimator.
void AnimatorEntity::FitLayers(int count) {
  if (count <= static_cast<int>(mLastStateName.size())) return;
  mLastStateName.resize(count);
  mLayerStateIsInTranslated.resize(count, false);
  mLastAnimatorStateInfo.resize(count);
}

bool AnimatorEntity::PlayAnimation(const std::string& name, float transitionDuration, int loopCount,
                                   float aniOverProgress, bool canOverplay, int layerIndex) {
  eng::Animator* a = mAnimator.Get();
  if (!a) return false;
  if (!canOverplay && IsPlaying(name, 0)) return false;
  if (layerIndex < 0 || layerIndex >= a->LayerCount()) {
    eng::LogError("AnimatorEntity.PlayAnimation: " + GetName() + " has no animator layer " +
                  std::to_string(layerIndex) + " to play \"" + name + "\" on");
    return false;
  }
  FitLayers(a->LayerCount());
  characters::CheckStateExists(*a, name, "AnimatorEntity");
  if (name == mLastStateName[layerIndex])
    a->Play(name, layerIndex, 0.0f);
  else
    a->CrossFade(name, transitionDuration);
  mLastStateName[layerIndex] = name;
  mAniOverProgress = aniOverProgress;
  mLoopCount = loopCount;
  mOpenStateTest = true;
  // A transition noted for the state tracked before must not count for the new one: left set, the
  // flag would report the new name when that transition ends.
  mLayerStateIsInTranslated[layerIndex] = false;
  return true;
}

void AnimatorEntity::StopAnimation() {}

bool AnimatorEntity::IsPlaying(std::string_view name, int layerIndex) const {
  const eng::Animator* a = mAnimator.Get();
  return a && characters::IsStatePlaying(*a, name, layerIndex);
}

void AnimatorEntity::DelayPlayAnimation(float delay, const std::string& name) {
  mDelayAniName = name;
  Invoke("DelayPlay", delay);
}

void AnimatorEntity::DelayPlay() { PlayAnimation(mDelayAniName, 0.1f, 1, 1.0f, true, 0); }

void AnimatorEntity::PauseAnimation() {
  if (eng::Animator* a = mAnimator.Get()) a->SetSpeed(0);
}

void AnimatorEntity::ResumeAnimation() {
  if (eng::Animator* a = mAnimator.Get()) a->SetSpeed(1);
}

void AnimatorEntity::OnFrame() {
  // Both hooks run even without an animator or before the first play. The animator is read after
  // OnPreTick, so a change made there counts at once.
  OnPreTick();
  eng::Animator* a = mAnimator.Get();
  if (mOpenStateTest && a) {
    const int count = a->LayerCount();
    FitLayers(count);
    for (int layer = 0; layer < count; ++layer) CheckLayer(*a, layer);
  }
  OnTick();
}

void AnimatorEntity::CheckLayer(eng::Animator& a, int layer) {
  const std::string& tracked = mLastStateName[layer];
  if (a.IsInTransition(layer)) {
    // A transition into the tracked state is not its end. With Run tracked, Idle to Run returns
    // here, while Run to Idle sets the flag below and the first frame outside the transition
    // reports Run.
    if (mLayerStateIsInTranslated[layer] || a.NextStateInfo(layer).IsName(tracked)) return;
    mLastAnimatorStateInfo[layer] = a.CurrentStateInfo(layer);
    if (mLastAnimatorStateInfo[layer].IsName(tracked)) mLayerStateIsInTranslated[layer] = true;
    return;
  }
  if (mLayerStateIsInTranslated[layer]) {
    mLayerStateIsInTranslated[layer] = false;
    RaiseCompleted(layer);
    return;
  }
  const eng::AnimatorStateInfo current = a.CurrentStateInfo(layer);
  // The comparison is strict: fraction 0.9 and loop count 2 report once the time is past 1.8.
  if (current.IsName(tracked) && current.normalized_time > mAniOverProgress * static_cast<float>(mLoopCount))
    RaiseCompleted(layer);
}

void AnimatorEntity::RaiseCompleted(int layer) {
  // A copy: a listener may play another state, which renames the layer's tracked state.
  const std::string name = mLastStateName[layer];
  OnAnimationCompleted.Invoke();
  OnAnimationCompletedWithName.Invoke(name, this);
  OnNotifyAnimationCompleted(name);
}
