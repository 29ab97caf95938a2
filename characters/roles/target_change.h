#pragma once
// TargetChange: a RoleChange that points an orbit camera at the selected role's watch point
// "CameraWatch", or in two-person mode at a point halfway between it and the prince's
// "PrinceWatch", turned a quarter about the vertical axis to face across them.

#include "characters/cameras/animation_camera.h"
#include "characters/roles/role_change.h"

class TargetChange : public RoleChange {
  ENG_COMPONENT(TargetChange, RoleChange)
 public:
  static void Describe(eng::TypeBuilder<TargetChange>& b);

  eng::Ref<eng::Object> prince;
  eng::Ref<AnimationCamera> followCamera;
  bool midMode = false;
  eng::Ref<eng::Object> middle;
  eng::Ref<eng::Object> princesswatch;
  eng::Ref<eng::Object> princewatch;

 protected:
  void OnStart() override;
  void OnFrame() override;
};
