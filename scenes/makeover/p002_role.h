#pragma once
// P002Role: the princess of the dress-up scene: the dressable princess with an animation
// wrapper and a turn by a drag across her. Her clips call PoseEnding and AniFinish by name;
// each raises its event for whoever listens.

#include <string>

#include "characters/animation/animator_entity.h"
#include "characters/princess/princess_role.h"
#include "engine/core/multicast.h"
#include "engine/core/ref.h"
#include "scenes/makeover/role_turn.h"

class P002Role : public PrincessRole {
  ENG_COMPONENT(P002Role, PrincessRole)
 public:
  static constexpr eng::Vec3 kTouchSize{1.0f, 2.3f, 1.0f};
  static constexpr eng::Vec3 kTouchCenter{0.0f, 1.2f, 0.0f};

  static void Describe(eng::TypeBuilder<P002Role>& b);

  eng::Multicast<> OnPoseEnding;
  eng::Multicast<> OnAniFinish;

  void SuperAwake() override;
  void SuperStart() override;

  void ResetLookAt();
  void PoseEnding(std::string name);
  void AniFinish(std::string name);
  AnimatorEntity* OldAnimatorEntity() const { return mAnimatorEntity.Get(); }
  RoleTurn* Turn() const { return mTurn.Get(); }
  static P002Role* Replace(eng::Object* old) { return PrincessRole::Replace<P002Role>(old); }

 private:
  eng::Ref<AnimatorEntity> mAnimatorEntity;
  eng::Ref<RoleTurn> mTurn;
};
