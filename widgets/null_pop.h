#pragma once
// NullPop: a popup placed in scene data with nothing of its own. It registers the named
// event "Show" + its object name; raising it shows the popup when it is hidden and its last
// hide has cleared the mask. Its buttons are bound in scene data to CloseDestroy or CloseHide.
// A destroyed popup takes its event out of the table again (only the one it registered).

#include <string>

#include "engine/core/ref.h"
#include "widgets/popup_box_base.h"

class GameUtils;

class NullPop : public PopupBoxBase {
  ENG_COMPONENT(NullPop, PopupBoxBase)
 public:
  static void Describe(eng::TypeBuilder<NullPop>& b);

  // "Show" + the object's name ("ShowNullPop" for an object named "NullPop").
  std::string ShowEventName() const { return "Show" + GetObject().GetName(); }
  // The event's handler: shows the popup (ScaleOutback, no delay) unless a show or hide has
  // not yet cleared canClick.
  void OnShowEvent();

  void CloseDestroy() { Hide(nullptr, true); }
  void CloseHide() { Hide(nullptr, false); }

 protected:
  void SuperAwake() override;
  void OnDestroy() override;

 private:
  eng::Ref<GameUtils> events_;  // the table holding this popup's event
  std::string registered_;      // the name registered there
};
