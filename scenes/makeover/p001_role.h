#pragma once
// P001Role: the princess of the face make-up scene: the dressable princess with an animation
// wrapper for her reactions and a turn by a drag across her (she never moves).

#include "characters/animation/animator_entity.h"
#include "characters/princess/princess_role.h"
#include "engine/core/ref.h"
#include "scenes/makeover/role_turn.h"

namespace eng {
class Material;
}

class P001Role : public PrincessRole {
  ENG_COMPONENT(P001Role, PrincessRole)
 public:
  static constexpr eng::Vec3 kTouchSize{0.4f, 2.5f, 0.4f};
  static constexpr eng::Vec3 kTouchCenter{0.0f, 1.5f, 0.0f};
  static constexpr int kEyelashMaterialIndex = 4;
  static constexpr const char* kBodyMesh = "princess_01";

  static void Describe(eng::TypeBuilder<P001Role>&) {}

  void SuperAwake() override;
  void SuperStart() override;
  // Writes the layers baked in this visit: every way out of the scene (the back key and the
  // heart tip's link too, which skip the scene's exit hook) takes the princess with it.
  void SuperDestroy() override;

  void ResetLookAt();
  // Index 4 of the body mesh's renderer; none when the body or the material is missing.
  eng::Material* GetEyelashMaterial() const;
  AnimatorEntity* OldAnimatorEntity() const { return mAnimatorEntity.Get(); }
  RoleTurn* Turn() const { return mTurn.Get(); }
  static P001Role* Replace(eng::Object* old) { return PrincessRole::Replace<P001Role>(old); }

 private:
  eng::Ref<AnimatorEntity> mAnimatorEntity;
  eng::Ref<RoleTurn> mTurn;
};
