/*
 * Looks up the watch points once at start and then gives the camera its target every frame, in mid
 * mode after moving a helper object between the two points.
 */
#include "characters/roles/target_change.h"

#include "engine/core/log.h"
#include "engine/ui/ui_tools.h"
#include "framework/utils/scene_object_utils.h"

void TargetChange::Describe(eng::TypeBuilder<TargetChange>& b) {
  b.Field("prince", &TargetChange::prince)
      .Field("followCamera", &TargetChange::followCamera)
      .Field("midMode", &TargetChange::midMode);
}

void TargetChange::OnStart() {
  SelectRole();
  // A camera already assigned is kept; the children are searched only when the field is empty.
  if (!followCamera) followCamera = GetObject().GetComponentInChildren<AnimationCamera>(true);
  if (midMode) {
    if (!prince) eng::LogError("No Prince");
    middle = eng::AddChild(GetRuntime(), &GetObject(), "middle");
    princewatch = YxUtilsSceneObjects::FindGameObjectByNameInAllChildren(prince.Get(), "PrinceWatch");
  }
  princesswatch = YxUtilsSceneObjects::FindGameObjectByNameInAllChildren(role.Get(), "CameraWatch");
}

void TargetChange::OnFrame() {
  AnimationCamera* camera = followCamera.Get();
  if (midMode) {
    eng::Object* mid = middle.Get();
    eng::Object* a = princewatch.Get();
    eng::Object* b = princesswatch.Get();
    // With one of the three gone, the camera keeps the target it had.
    if (!mid || !a || !b) return;
    mid->GetTransform().SetPosition((a->GetTransform().Position() + b->GetTransform().Position()) / 2.0f);
    // Only the yaw is taken over: 30 degrees at the princess's point gives 120 here, with pitch
    // and roll zero.
    mid->GetTransform().SetEulerAngles(eng::Vec3(0, b->GetTransform().EulerAngles().y + 90.0f, 0));
    if (camera) camera->Target = mid;
    return;
  }
  if (camera && princesswatch) camera->Target = princesswatch;
}
