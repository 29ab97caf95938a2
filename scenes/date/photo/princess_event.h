/*
 * Supplies the princess, her voice and her partner's path to the pose logic in SinglePoseEvent.
 */
#pragma once
// PrincessEvent: the princess's single poses (the rules: single_pose_event.h).

#include "scenes/date/photo/photo_princess.h"
#include "scenes/date/photo/single_pose_event.h"

class PrincessEvent : public SinglePoseEvent {
  ENG_COMPONENT(PrincessEvent, SinglePoseEvent)
 public:
  static constexpr const char* kVoice = "P009:003";
  static void Describe(eng::TypeBuilder<PrincessEvent>& b);

  eng::Ref<PhotoPrincess> princess;
  eng::Ref<CustomAnimator> aniPrince;

 protected:
  // Null while the field is unset; OnStart then logs it and ExeOrder poses nothing.
  PhotoPoser* Character() const override { return princess.Get(); }
  const char* Voice() const override { return kVoice; }
  const char* PartnerPath() const override { return "Art/Prince/prince"; }
  const char* NoPartnerLog() const override { return "No aniPrince"; }
  // Returned by reference because OnStart stores the animator it finds through it.
  eng::Ref<CustomAnimator>& Partner() override { return aniPrince; }
};
