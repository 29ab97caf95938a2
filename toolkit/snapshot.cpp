/*
 * Dispatches the clicks of the photo popup by the name of the clicked button's object. One handler
 * serves them all: share, e-mail and album act at once through YxUtils, while close and save only
 * tell the subscribers, save after a confirmation dialog.
 */
#include "toolkit/snapshot.h"

#include <optional>
#include <string>

#include "engine/ui/ui_button.h"
#include "framework/utils/common.h"
#include "framework/utils/yx_utils.h"
#include "toolkit/screen_capture.h"
#include "widgets/normal_popup_box.h"

void Snapshot::Describe(eng::TypeBuilder<Snapshot>& b) {
  b.Method("OnSnapshotButtonClick", &Snapshot::OnSnapshotButtonClick);
}

void Snapshot::OnSnapshotButtonClick() {
  eng::UiButton* current = eng::UiButton::Current(GetRuntime());
  if (!current) return;
  // These names must match the template's objects; a button with another name is ignored without a
  // sound.
  const std::string name = current->GetObject().GetName();
  if (name == "ButtonShare") {
    Common::PlaySoundEffect("Common:button");
    const std::optional<std::string> path = YxUtils::SaveLastScreenshot();
    YxUtils::SharePhoto(path.value_or(""), "", Common::SOCIAL_APPID);
  } else if (name == "ButtonEmail") {
    Common::PlaySoundEffect("Common:button");
    const std::optional<std::string> path = YxUtils::SaveLastScreenshot();
    YxUtils::SendEMail(std::string(Common::EMAIL_SHARE) + path.value_or(""));
  } else if (name == "ButtonPhotos") {
    Common::PlaySoundEffect("Common:button");
    YxUtils::SaveLastScreenshotToSystemAlbum(Common::SAVETO_ALBUM_FOLDER);
  } else if (name == "ButtonClose") {
    Common::PlaySoundEffect("Common:close");
    OnClickClose.Raise();
  } else if (name == "ButtonSave") {
    Common::PlaySoundEffect("Common:button");
    NormalPopupBox* box = NormalPopupBox::ShowDialog();
    if (box && !OnClickSave.Empty()) {
      // The handlers subscribed now, as they are now.
      YxEvent<> handlers = OnClickSave;
      box->OnClickOk.Add([handlers] { handlers.Raise(); });
    }
  }
}
