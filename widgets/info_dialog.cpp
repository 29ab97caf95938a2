/*
 * Shows the information dialog and carries out its buttons. ShowDialog creates it from the
 * template, SuperAwake switches off what HiddenButtons lists for the current channel, and
 * OnButtonClick picks the action from the clicked button's name.
 */
#include "widgets/info_dialog.h"

#include <string>

#include "framework/utils/common.h"
#include "framework/utils/yx_utils.h"

namespace {

// Used both for hiding and for dispatch, so each must match an object name in the template.
// HiddenButtons hands out views of these literals, which stay valid.
constexpr std::string_view kSocial = "ButtonSocial";
constexpr std::string_view kEmail = "ButtonEmail";
constexpr std::string_view kRate = "ButtonRate";

}  // namespace

void InfoDialog::Describe(eng::TypeBuilder<InfoDialog>& b) { b.Method("OnButtonClick", &InfoDialog::OnButtonClick); }

void InfoDialog::ShowDialog() {
  if (InfoDialog* dialog = CreateFromTemplate<InfoDialog>(kTemplatePath))
    dialog->Show(nullptr, PopupMode::ScaleOutbackWithAlpha);
}

std::vector<std::string_view> InfoDialog::HiddenButtons(std::string_view channel) {
  if (channel == "PELDRA" || channel == "PELDRA_GAME") return {kSocial, kEmail};
  if (channel == "DUNO" || channel == "JOF614") return {kSocial};
  if (channel == "GALVERO" || channel == "FARNEL" || channel == "KESU" || channel == "DAVIZ") return {kSocial, kRate};
  // A channel not named above hides nothing, so a new channel starts with the full set of the
  // template.
  return {};
}

void InfoDialog::SuperAwake() {
  PopupBoxBase::SuperAwake();
  const std::string channel = YxUtils::GetChannelName().value_or("");
  for (std::string_view name : HiddenButtons(channel))
    if (eng::Object* button = GetObject().FindDescendant(name)) button->SetActive(false);
}

void InfoDialog::OnButtonClick() {
  const std::string name = CurrentButtonName();
  if (name == "ButtonClose") {
    Hide(nullptr, true);
  } else if (name == kSocial) {
    YxUtils::OpenURL(Common::URL_SOCIAL, false);
  } else if (name == kEmail) {
    YxUtils::SendEMail(std::string(Common::EMAIL_FEEDBACK) + YxUtils::GetThisAppVerName().value_or(""));
  } else if (name == kRate) {
    YxUtils::PromptForRating(Common::RATE_TITLE, Common::RATE_MESSAGE, Common::RATE_URL,
                             Common::RATE_NEW_VERSION_RATE_AGAIN);
  }
}
