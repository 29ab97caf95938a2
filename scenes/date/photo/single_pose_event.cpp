/*
 * Turns a click on a single-pose item into taking or leaving that pose, and breaks up a running
 * couple pose when there is one. OnStart must run first, as it wires the character and finds the
 * partner's animator.
 */
#include "scenes/date/photo/single_pose_event.h"

#include <cstdlib>

#include "characters/animation/custom_animator.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "scenes/date/photo/group_photot_event.h"
#include "scenes/date/photo/photo_pose.h"

void SinglePoseEvent::OnStart() {
  EventBase::OnStart();
  PhotoPoser* character = Character();
  if (!character) {
    eng::LogError("PhotoScene: the pose event " + GetObject().GetName() + " has no character");
    return;
  }
  character->Pose().RegistAgent();
  eng::Object* partner = GetRuntime().Find(PartnerPath());
  Partner() = partner ? partner->GetComponent<CustomAnimator>() : nullptr;
  if (!Partner()) eng::LogError(NoPartnerLog());
  // Comes after RegistAgent, which fills in `ani` if it is still empty.
  if (CustomAnimator* own = character->Pose().ani.Get()) mAnimator = own->animator;
}

void SinglePoseEvent::ExeOrder(int i) {
  VoiceChance(Voice());
  PhotoPoser* character = Character();
  if (!character) return;
  PhotoPose& pose = character->Pose();
  // Read before TakePhoto changes it; the dress test below needs the old value.
  const int a = pose.Eat();
  if (a == PhotoPose::kIdle || (a >= 200 && a <= 250)) {
    if (i == lastIndex) {
      // Clicks on one item alternate: the first takes the pose with count 0, the next cancels it
      // (1), the one after takes it again (2).
      ++count;
      if (count % 2 == 1)
        pose.CancelTakePhoto(i);
      else
        pose.TakePhoto(i);
    } else {
      count = 0;
      pose.TakePhoto(i);
    }
  } else if (PhotoPose::IsCouplePose(a)) {
    pose.TakePhoto(i);
    // Through the partner's own pose, so that its couple-pose repeat stops as well.
    if (PhotoPoser* other = PhotoPoser::Of(pose.partner.Get()))
      other->Pose().SetEat(PhotoPose::kIdle);
    else if (CustomAnimator* partner = Partner().Get())
      partner->PlayAnimation(PhotoPose::kParameter, PhotoPose::kIdle, {});
    if (GroupPhototEvent* couple = GroupPhototEvent::GetInstance()) {
      couple->lastIndex = -1;
      if (std::abs(a) == 14) couple->SetDress(true);
    }
  }
  lastIndex = i;
}
