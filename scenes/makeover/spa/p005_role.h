#pragma once
// P005Role: the spa's prince. Colliders that follow his meshes are built from a bake of the
// part's current pose (a skinned renderer's pose, or a plain mesh as it stands) and switched on
// only when the scene asks; the skin colour he chooses is saved as his "Skin_M" dress.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/mesh.h"
#include "engine/anim/animator.h"
#include "characters/animation/animator_state_watcher.h"

namespace eng {
class Object;
}  // namespace eng

class P005Role : public eng::Component {
  ENG_COMPONENT(P005Role, eng::Component)
 public:
  static constexpr const char* kRoleKey = "1002";
  static constexpr const char* kSkinSlot = "Skin_M";
  static constexpr const char* kSkinTexture = "Entities/Character/Texture/prince_01_d_0";
  static constexpr const char* kColliderSuffix = "_Collider";
  static void Describe(eng::TypeBuilder<P005Role>&) {}

  bool mIsMoved = false;
  float mRoleAngle = 0.0f;
  float mOrginAngle = 0.0f;

  eng::Animator* Animator() const { return mAnimator.Get(); }
  eng::Mesh* BakedMesh() const { return bakeMesh.Get(); }

  // A baked collider object partName + "_Collider" under the part's renderer.
  void EnablePartCollider(const std::string& partName);
  // Bakes the part anew into the first mesh collider at or below its renderer; switched on.
  void UpdatePartColliderMesh(const std::string& partName);
  // Bakes the named object's own mesh into its mesh collider (added when missing); switched on.
  void RefreshMeshCollider(const std::string& name);
  void RemovePartCollider(const std::string& partName);
  // The body texture prince_01_d_0<index>, saved as "Skin_M0<index>".
  void ChangeSkin(int index);
  void SetAnimatorByParam(const std::string& name, bool value);
  void SetAnimatorByParam(const std::string& name, float value);
  void ResetLookAt();

 protected:
  void OnStart() override;

 private:
  // The object below the prince named `name`; logs when missing.
  eng::Object* Part(const std::string& name) const;
  // The renderer object a part bakes from: its first skinned renderer, else its first mesh.
  eng::Object* BakeSource(eng::Object* part) const;
  eng::Mesh* Bake(eng::Object* source);

  eng::Ref<eng::Mesh> bakeMesh;
  eng::Ref<eng::Animator> mAnimator;
  eng::Ref<AnimatorStateWatcher> mAnimatorStateMachine;
};
