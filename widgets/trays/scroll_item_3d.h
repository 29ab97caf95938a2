#pragma once
// ScrollItem3D: one entry of a carousel: its index, and a tap (a touch without drag steps)
// that raises the carousel's clickEvent.

#include "engine/core/component.h"
#include "engine/core/ref.h"

class GuiEventDelegate;
class ScrollView3D;

class ScrollItem3D : public eng::Component {
  ENG_COMPONENT(ScrollItem3D, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<ScrollItem3D>& b);

  int index = 0;
  eng::Ref<ScrollView3D> scrollView;
  eng::Ref<GuiEventDelegate> guiEvent;
  bool moved = false;

  void OnTouchBegin(GuiEventDelegate* sender);
  void OnTouchEnd(GuiEventDelegate* sender);
  void OnMoving(GuiEventDelegate* sender);

 protected:
  void OnStart() override;
};
