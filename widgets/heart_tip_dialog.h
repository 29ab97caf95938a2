#pragma once
// HeartTipDialog: tells the player that the hearts held are enough for a date. "Close"
// hides and destroys it; "BackMap" asks the calling play scene to go home.

#include "widgets/popup_box_base.h"
#include "widgets/popup_scene_links.h"

class HeartTipDialog : public PopupBoxBase {
  ENG_COMPONENT(HeartTipDialog, PopupBoxBase)
 public:
  static constexpr const char* kTemplatePath = "UI/Utils/HeartTip";
  static constexpr int kHeartsForADate = 3;

  static void Describe(eng::TypeBuilder<HeartTipDialog>& b);

  // Shows the tip under "UI Root" when collected plus reward hearts reach 3, remembering
  // the calling play scene's scene change; below 3 nothing happens.
  static void ShowDialog(GotoSceneFn game);

  // The calling play scene's GotoScene; empty when none was given.
  GotoSceneFn curGame;

  // Bound in the template to its buttons; dispatches on the current button's name.
  void OnButtonClick();

 protected:
  void SuperAwake() override;
};
