#pragma once
// YxGuiScaleToScreenWidth: scales its object once at start so that it spans the same share
// of the screen width as on a 4:3 screen (3:4 in portrait). The depth scale stays 1.

#include "engine/core/component.h"

class YxGuiScaleToScreenWidth : public eng::Component {
  ENG_COMPONENT(YxGuiScaleToScreenWidth, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<YxGuiScaleToScreenWidth>&) {}

 protected:
  void OnStart() override;
};
