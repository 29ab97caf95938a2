#pragma once
// BarItem: the data of one slot of the dance scene's move bar ("Item1", "Item2" ... under
// "UI Root/Screen_Top"); the bar writes and reads it.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

class RadioSlider;

class BarItem : public eng::Component {
  ENG_COMPONENT(BarItem, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<BarItem>& b);

  std::string markName;
  eng::Ref<eng::Object> node;  // the move icon in the slot; none when empty
  eng::Ref<RadioSlider> userData;
  int index = -1;
  int type = -1;    // the kind of move in the slot; -1 none
  float value = 0;  // the fill duration last played, seconds
};
