#pragma once
// EventBase: an item event of the photo scene's tray. The scene hands every chosen item of
// a category to that category's event, which runs it by its index in the sub-list.

#include "engine/core/component.h"

class EventBase : public eng::Component {
  ENG_COMPONENT(EventBase, eng::Component)
 public:
  virtual void ExeOrder(int index) { (void)index; }

 protected:
  void OnStart() override {}
  // One chance in five of the event's voice line, unless it is playing already.
  static void VoiceChance(const char* soundKey);
};
