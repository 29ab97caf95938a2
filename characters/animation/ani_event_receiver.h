#pragma once
// AniEventReceiver: the receiver of the events keyed into animation clips. Each AER_ method
// is called by name from a clip key with at most one argument, and acts on the behaviour
// target: cross-fades or stops its clips, starts and stops its particle effects, plays and
// stops sounds by key, moves the follower under one of its nodes and back, and tells the
// listeners of the static events of the end of a sequence or of a named action.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/multicast.h"
#include "engine/core/object.h"

class AniEventReceiver : public eng::Component {
  ENG_COMPONENT(AniEventReceiver, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<AniEventReceiver>& b);

  // Shared by every receiver, for the whole run.
  static eng::Multicast<> OnFinish;
  static eng::Multicast<const std::string&> OnAction;
  static eng::Multicast<eng::Ref<eng::Object>> OnEffectStop;

  eng::Ref<eng::Object> BehaviourTarget;  // none at creation: the receiver's own object
  eng::Ref<eng::Object> FollowTarget;     // what AER_ChangeFollowTargetParent moves

  // Cross-fades the target's clip player to the clip over 0.1 s and sets it looping.
  void AER_PlayAnimation(const std::string& clipName);
  void AER_StopAnimation();
  // Creates "Particles/AnimationEffects/" + name under the target (taking its layer), then
  // plays every active particle system under the target with a white start colour.
  void AER_PlayEffect(const std::string& effectName);
  // Every active particle system under the target fades to a clear start colour and its
  // object goes about 5 s later; then OnEffectStop is raised with the target.
  void AER_StopEffect();
  void AER_PlaySound(const std::string& soundKey);
  void AER_StopSound(const std::string& soundKey);
  // Makes the node of that name below the target the follower's parent, world placement
  // kept, freezing the follower's default clip.
  void AER_ChangeFollowTargetParent(const std::string& parentName);
  // Gives the follower back to its former parent and lets its default clip play on from
  // w + (timeInfo - w) x 1.6666666 s, w the whole part: the fraction counts frames at 60/s.
  void AER_RestoreFollowTargetParent(float timeInfo);
  void AER_Finish();
  void AER_Action(const std::string& action);

  // Every receiver on the object of that name or path and below it.
  static std::vector<AniEventReceiver*> Query(const std::string& rootName);
  // Every clip player on that object and below it stops and plays its default clip.
  static void Replay(const std::string& rootName);

 protected:
  void OnCreate() override;

  eng::Ref<eng::Object> FollowTargetOriginParent;
};
