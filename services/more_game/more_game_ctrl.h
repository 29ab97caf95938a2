#pragma once
// MoreGameCtrl: hides its object at start when the native side reports the more-games feature
// disabled (asked once).

#include "engine/core/component.h"

class MoreGameCtrl : public eng::Component {
  ENG_COMPONENT(MoreGameCtrl, eng::Component)
 protected:
  void OnStart() override;
};
