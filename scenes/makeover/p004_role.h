#pragma once
// P004Role: the prince of the prince's dress-up scene: the dressable prince with a turn by a
// drag across him. His reactions are chosen through the animator integer "DressType" (the slot
// put on), which goes back to 0 whenever the animator enters "aniIdle". His clips call
// PoseEnding and AniFinish by name; each raises its event for whoever listens.

#include <array>
#include <string>
#include <string_view>

#include "characters/prince/prince_role.h"
#include "engine/anim/animator.h"
#include "engine/core/multicast.h"
#include "engine/core/ref.h"
#include "scenes/makeover/role_turn.h"

class AnimatorStateWatcher;
class RandomIdleController;

class P004Role : public PrinceRole {
  ENG_COMPONENT(P004Role, PrinceRole)
 public:
  static constexpr eng::Vec3 kTouchSize{1.0f, 2.3f, 1.0f};
  static constexpr eng::Vec3 kTouchCenter{0.0f, 1.2f, 0.0f};
  static constexpr const char* kDressTypeParam = "DressType";
  static constexpr const char* kIdle = "aniIdle";
  static constexpr std::array<const char*, 6> idleAnimationArr = {"aniQueer", "aniHope",   "aniYield",
                                                                  "aniWow",   "aniAkimbo", "aniThinking"};

  static void Describe(eng::TypeBuilder<P004Role>& b);

  eng::Multicast<> OnPoseEnding;
  eng::Multicast<> OnAniFinish;

  void SuperAwake() override;
  void SuperStart() override;
  void SuperDestroy() override { PrinceRole::SuperDestroy(); }

  // False without an animator, or when !canOverplay and `name` plays on layer 0.
  bool SetAnimatorByParam(const std::string& name, int value, bool canOverplay);
  bool IsPlaying(std::string_view name, int layerIndex) const;
  void ResetLookAt();
  void PoseEnding(std::string name);
  void AniFinish(std::string name);
  // The prince's own idle timer fires nothing he plays (it is off).
  void RandomAnimation() {}
  RoleTurn* Turn() const { return mTurn.Get(); }
  eng::Animator* GetAnimator() const { return mAnimator.Get(); }
  static P004Role* Replace(eng::Object* old) { return PrinceRole::Replace<P004Role>(old); }

 private:
  void OnAnimatorStateEnter(const eng::AnimatorStateInfo& state);

  eng::Ref<eng::Animator> mAnimator;
  eng::Ref<AnimatorStateWatcher> mAnimatorStateMachine;
  eng::Ref<RandomIdleController> randomIdleController;
  eng::Ref<RoleTurn> mTurn;
};
