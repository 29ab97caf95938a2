#pragma once
// HeartTipDialog: tells the player that the hearts held are enough for a date. "Close"
// hides and destroys it; "BackMap" asks the calling play scene to go home.

#include "framework/data/fixed_resources.h"
#include "widgets/popup_box_base.h"

class PMiniGame;

class HeartTipDialog : public PopupBoxBase {
  ENG_COMPONENT(HeartTipDialog, PopupBoxBase)
 public:
  static constexpr const char* kTemplatePath = fixed_resources::kHeartTip;
  static constexpr int kHeartsForADate = 3;

  static void Describe(eng::TypeBuilder<HeartTipDialog>& b);

  // Shows the tip under "UI Root" when collected plus reward hearts reach 3, remembering
  // the calling play scene; below 3 nothing happens.
  static void ShowDialog(PMiniGame* game);

  // The calling play scene; none when none was given or it has gone.
  eng::Ref<PMiniGame> curGame;

  // Bound in the template to its buttons; dispatches on the current button's name.
  void OnButtonClick();

 protected:
  void SuperAwake() override;
};
