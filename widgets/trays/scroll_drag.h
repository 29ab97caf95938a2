#pragma once
// ScrollDrag: turns the touches on its object (through the GuiEventDelegate beside it) into
// moves of a carousel: the finger's point on the drag plane moves the carousel, and the
// release runs the carousel's release rule.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"

class GuiEventDelegate;
class ScrollView3D;

class ScrollDrag : public eng::Component {
  ENG_COMPONENT(ScrollDrag, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<ScrollDrag>& b);

  eng::Ref<ScrollView3D> scroll;
  eng::Ref<GuiEventDelegate> guiEvent;
  eng::Vec3 speed{0.0f};
  eng::Vec3 startSpeed{0.0f};
  float currentTime = 0.0f;

  void OnTouchBegin(GuiEventDelegate* sender);
  void OnTouchEnd(GuiEventDelegate* sender);
  void OnMoving(GuiEventDelegate* sender);
  void RemoveEventFocus();

 protected:
  void OnStart() override;
};
