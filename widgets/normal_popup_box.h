#pragma once
// NormalPopupBox: the plain box with one "Ok" button. "Ok" hides the box and destroys it;
// OnClickOk is raised once the box has hidden, before it is destroyed.

#include "engine/ui/ui_button.h"
#include "framework/timers/yx_event.h"
#include "widgets/popup_box_base.h"

class NormalPopupBox : public PopupBoxBase {
  ENG_COMPONENT(NormalPopupBox, PopupBoxBase)
 public:
  static constexpr const char* kTemplatePath = "UI/Prefabs/NormalPopupBox";

  // Creates the box under "UI Root" and shows it at once; none when the template is missing.
  static NormalPopupBox* ShowDialog();

  YxEvent<> OnClickOk;

 protected:
  void SuperAwake() override;

 private:
  void OnOk();
  eng::Ref<eng::UiButton> mBtnOk;
};
