#pragma once
// Entity: plays named clips on the clip player of its own object, counts passes and tells
// its listeners when a pass has played `mMaxAniCompletedProcess` of the clip's length (or
// the clip stopped). A looping clip is reported once a pass and rewound to 0 when it runs
// past its end; a stopped clip (a once clip at its end rests at time 0) is reported again on
// every second frame, one pass more each time, until another clip is played.
// The clip-player twin of AnimatorEntity.

#include <string>

#include "engine/anim/clip_data.h"
#include "engine/anim/clip_player.h"
#include "engine/core/component.h"
#include "engine/core/multicast.h"

class Entity : public eng::Component {
  ENG_COMPONENT(Entity, eng::Component)
 public:
  using AnimationCompleted = eng::Multicast<>;
  using AnimationCompletedWithName = eng::Multicast<const std::string& /*name*/, Entity* /*sender*/, int /*loopTimes*/>;

  static void Describe(eng::TypeBuilder<Entity>& b);

  AnimationCompleted OnAnimationCompleted;
  AnimationCompletedWithName OnAnimationCompletedWithName;

  // Wrap mode once.
  virtual void PlayAnimation(const std::string& name, float fadelength, float maxAniCompletedProcess = 0.9f);
  // Cross-fades to the clip over `fadelength` seconds with mode `wm` and the entity's speed,
  // and tracks it from pass 0. A clip the player lacks is logged and nothing changes.
  virtual void PlayAnimation(const std::string& name, eng::WrapMode wm, float fadelength,
                             float maxAniCompletedProcess = 0.9f);
  // Plays the clip after `delay` seconds (fade 0.1, fraction 0.9) through the method "DelayPlay".
  void DelayPlayAnimation(float delay, const std::string& name, eng::WrapMode wm);
  void DelayPlay();
  virtual void StopAnimation();

  bool IsPlaying() const;
  bool IsPlaying(const std::string& name) const;

  float AnimationSpeed() const { return mAnimationSpeed; }
  // Applies at once to the tracked clip's state.
  void SetAnimationSpeed(float speed);
  // The tracked clip's time over its length; 1 when nothing plays or the clip has no state.
  float AnimationSchedule() const;

 protected:
  void OnFrame() override;

  virtual void OnTick() {}
  virtual void OnPreTick() {}
  virtual void OnNotifyAnimationCompleted(const std::string& /*name*/) {}

  std::string mCurrentAnimationName;
  float mMaxAniCompletedProcess = 0.9f;
  float mAnimationSpeed = 1;
  std::string mDelayAniName;
  eng::WrapMode mDelayMode = eng::WrapMode::Loop;
  int mLoopTimes = 0;
  bool mIsCompleted = false;

 private:
  eng::ClipPlayer* Player() const;
  void CheckPass(eng::ClipPlayer& player, eng::ClipState& state);
};
