#pragma once
// BuildingEvent: set pieces shown or hidden by the tray, one list per category (backdrops,
// carpets). A backdrop shows at once, a new carpet fades in; with `isNoOne` the piece shown
// fades out when chosen again and back in once more; with `onlyOne` every choice first
// hides the others.

#include <vector>

#include "engine/core/ref.h"
#include "scenes/date/photo/event_base.h"

class BuildingEvent : public EventBase {
  ENG_COMPONENT(BuildingEvent, EventBase)
 public:
  static constexpr const char* kVoice = "P012:006";
  static constexpr float kNewFade = 0.5f;
  static constexpr float kRepeatFade = 0.25f;

  static void Describe(eng::TypeBuilder<BuildingEvent>& b);

  std::vector<eng::Ref<eng::Object>> buildingList;
  bool isNoOne = false;
  bool onlyOne = false;
  int lastIndex = -1;
  int count = 0;

  void ExeOrder(int index) override;
};
