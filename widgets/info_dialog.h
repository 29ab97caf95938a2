#pragma once
// InfoDialog: the information dialog of the corner menu: close, feedback e-mail, the
// maker's video-platform page and the rating prompt. Some buttons are hidden by channel.

#include <string_view>
#include <vector>

#include "framework/data/fixed_resources.h"
#include "widgets/popup_box_base.h"

class InfoDialog : public PopupBoxBase {
  ENG_COMPONENT(InfoDialog, PopupBoxBase)
 public:
  static constexpr const char* kTemplatePath = fixed_resources::kInfoDialog;

  static void Describe(eng::TypeBuilder<InfoDialog>& b);

  // Creates the dialog under "UI Root" and shows it at once.
  static void ShowDialog();
  // The names of the buttons a channel hides.
  static std::vector<std::string_view> HiddenButtons(std::string_view channel);

  // Bound in the template to its buttons; dispatches on the current button's name.
  void OnButtonClick();

 protected:
  void SuperAwake() override;
};
