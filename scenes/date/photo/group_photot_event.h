#pragma once
// GroupPhototEvent: the couple poses. A new pose sends both characters to their couple
// places; the princess's dress springs are off for couple pose 3 only. One per scene
// (GetInstance); the prince's and the princess's pose events are on its object or below it.

#include "engine/core/ref.h"
#include "scenes/date/photo/event_base.h"

class PhotoPrince;
class PhotoPrincess;

class GroupPhototEvent : public EventBase {
  ENG_COMPONENT(GroupPhototEvent, EventBase)
 public:
  static constexpr const char* kVoice = "P011:005";
  static constexpr int kSpringlessPose = 3;

  static void Describe(eng::TypeBuilder<GroupPhototEvent>& b);
  // The scene's couple-pose event; made on a new object "GroupPhototEvent" when there is none.
  static GroupPhototEvent* GetInstance();

  eng::Ref<PhotoPrince> prince;
  eng::Ref<PhotoPrincess> princess;
  int lastIndex = -1;

  void ExeOrder(int index) override;
  // The spring skeletons of the princess's active "dress_" children on or off.
  void SetDress(bool isTrue);

 protected:
  void OnCreate() override;
};
