#pragma once
// PhotoPrincess: the photo scene's princess, a dressable princess that walks where it is dragged
// and takes the single and couple poses of the tray (the shared rules: photo_pose.h).

#include "characters/princess/princess_role.h"
#include "engine/core/ref.h"
#include "scenes/date/photo/photo_pose.h"
#include "widgets/trays/custom_sub_scroll.h"

class PhotoPrincess : public PrincessRole, public PhotoPoser {
  ENG_COMPONENT(PhotoPrincess, PrincessRole)
 public:
  static const PhotoPoseTraits kTraits;

  static void Describe(eng::TypeBuilder<PhotoPrincess>& b);

  int walkLayer = 0;  // layer mask of the walk targets
  eng::Ref<CustomSubScroll> subScroll;

  void SuperStart() override;
  virtual void TakePhoto(int index) { pose_.TakePhoto(index); }
  virtual void GroupPhoto(int index) { pose_.GroupPhoto(index); }
  void RegistAgent() { pose_.RegistAgent(); }
  void CancelTakePhoto(int index) { pose_.CancelTakePhoto(index); }

  PhotoPose& Pose() override { return pose_; }
  unsigned WalkLayer() const override { return static_cast<unsigned>(walkLayer); }
  CustomSubScroll* SubScroll() const override { return subScroll.Get(); }

 private:
  PhotoPose pose_{*this, kTraits};
};
