#pragma once
// MoreGame_Ext: holds back the drawing of its object's canvas until half a second after start.

#include "engine/core/component.h"
#include "engine/sched/routine.h"

class MoreGame_Ext : public eng::Component {
  ENG_COMPONENT(MoreGame_Ext, eng::Component)
 public:
  static constexpr float kDelay = 0.5f;

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  eng::Routine ShowLater();
};
