/*
 * Supplies the prince, his voice and his partner's path to the pose logic in SinglePoseEvent.
 */
#pragma once
// PrinceEvent: the prince's single poses (the rules: single_pose_event.h).

#include "scenes/date/photo/photo_prince.h"
#include "scenes/date/photo/single_pose_event.h"

class PrinceEvent : public SinglePoseEvent {
  ENG_COMPONENT(PrinceEvent, SinglePoseEvent)
 public:
  static constexpr const char* kVoice = "P010:004";
  static void Describe(eng::TypeBuilder<PrinceEvent>& b);

  eng::Ref<PhotoPrince> prince;
  eng::Ref<CustomAnimator> aniPrincess;

 protected:
  // Null while the field is unset; OnStart then logs it and ExeOrder poses nothing.
  PhotoPoser* Character() const override { return prince.Get(); }
  const char* Voice() const override { return kVoice; }
  const char* PartnerPath() const override { return "Art/Princess/princess"; }
  const char* NoPartnerLog() const override { return "No aniPrincess"; }
  // Returned by reference because OnStart stores the animator it finds through it.
  eng::Ref<CustomAnimator>& Partner() override { return aniPrincess; }
};
