#pragma once
// SinglePoseEvent: what the prince's and the princess's pose events share. One pose item
// alternates: the first choice takes the pose, the second leaves it, the third takes it
// again; another item, a couple pose or a reset by the couple-pose event starts anew. A
// pose chosen during a couple pose sends the partner to idle.

#include "engine/anim/animator.h"
#include "engine/core/ref.h"
#include "scenes/date/photo/event_base.h"

class CustomAnimator;
class PhotoPoser;

class SinglePoseEvent : public EventBase {
  ENG_COMPONENT(SinglePoseEvent, EventBase)
 public:
  int lastIndex = -1;
  int count = 0;
  eng::Ref<eng::Animator> mAnimator;

  void ExeOrder(int index) override;

 protected:
  // The character this event poses, its voice, its partner's path and the log for a
  // partner without its animation control.
  virtual PhotoPoser* Character() const = 0;
  virtual const char* Voice() const = 0;
  virtual const char* PartnerPath() const = 0;
  virtual const char* NoPartnerLog() const = 0;
  // The partner's animation control, found at start.
  virtual eng::Ref<CustomAnimator>& Partner() = 0;

  void OnStart() override;
};
