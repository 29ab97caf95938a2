#pragma once
// PhotoCharacter: the photo scene's prince and princess (PhotoPrince, PhotoPrincess): a
// dressable role that walks where it is dragged and takes the single and couple poses of the
// tray (the shared rules: photo_pose.h). The two are this one template over their roles,
// told apart only by their PhotoPoseTraits.

#include "engine/core/ref.h"
#include "engine/core/type_registry.h"
#include "scenes/date/photo/photo_pose.h"
#include "widgets/trays/custom_sub_scroll.h"

template <class Role>
class PhotoCharacter : public Role, public PhotoPoser {
 public:
  int walkLayer = 0;  // layer mask of the walk targets
  eng::Ref<CustomSubScroll> subScroll;

  void SuperStart() override {
    Role::SuperStart();
    pose_.Start();
  }
  virtual void TakePhoto(int index) { pose_.TakePhoto(index); }
  virtual void GroupPhoto(int index) { pose_.GroupPhoto(index); }
  void RegistAgent() { pose_.RegistAgent(); }
  void CancelTakePhoto(int index) { pose_.CancelTakePhoto(index); }

  PhotoPose& Pose() override { return pose_; }
  unsigned WalkLayer() const override { return static_cast<unsigned>(walkLayer); }
  CustomSubScroll* SubScroll() const override { return subScroll.Get(); }

 protected:
  explicit PhotoCharacter(const PhotoPoseTraits& traits) : pose_(*this, traits) {}

  // The fields content sets, for the Describe of each character type.
  template <class Self>
  static void DescribeCharacter(eng::TypeBuilder<Self>& b) {
    b.Field("walkLayer", &PhotoCharacter::walkLayer).Field("subScroll", &PhotoCharacter::subScroll);
  }

 private:
  PhotoPose pose_;
};
