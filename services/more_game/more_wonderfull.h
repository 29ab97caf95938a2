#pragma once
// MoreWonderfull: the platform's own game-promotion button. Its object hides itself when it is
// created and starts only when something shows it again; then a click on the first button
// among its children plays "Common:button" and, behind the parental gate, sends the
// platform's game-promotion action.

#include "engine/canvas/canvas_button.h"

class MoreWonderfull : public eng::Component {
  ENG_COMPONENT(MoreWonderfull, eng::Component)
 public:
  eng::Ref<eng::CanvasButton> wonderBtn;  // found at start

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void OnClick();
};
