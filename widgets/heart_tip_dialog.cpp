/*
 * Creates a popup from its template when enough hearts are held, fills in its text and answers its
 * two buttons. ShowDialog does the counting and creation, SuperAwake sets the label, and
 * OnButtonClick acts on the button's name.
 */
#include "widgets/heart_tip_dialog.h"

#include "catalogue/strings_template.h"
#include "engine/ui/ui_label.h"
#include "framework/scene_flow/p_mini_game.h"
#include "framework/storage/game_progress_data.h"

void HeartTipDialog::Describe(eng::TypeBuilder<HeartTipDialog>& b) {
  b.Method("OnButtonClick", &HeartTipDialog::OnButtonClick);
}

void HeartTipDialog::ShowDialog(PMiniGame* game) {
  GameProgressData& progress = GameProgressData::Instance();
  // Both kinds count together: 2 collected and 1 reward heart show the tip, 1 and 1 do not.
  if (progress.GetCollectHeart() + progress.GetRewardHeart() < kHeartsForADate) return;
  HeartTipDialog* tip = CreateFromTemplate<HeartTipDialog>(kTemplatePath);
  if (!tip) return;
  tip->Show(nullptr, PopupMode::ScaleOutbackWithAlpha);
  // Set after creation and Show, so code that runs during either must not rely on curGame.
  tip->curGame = game;
}

void HeartTipDialog::SuperAwake() {
  PopupBoxBase::SuperAwake();
  eng::Object* label_object = GetObject().FindDescendant("Label01");
  eng::UiLabel* label = label_object ? label_object->GetComponent<eng::UiLabel>() : nullptr;
  if (!eng::Check(label != nullptr, "HeartTipDialog: " + GetObject().GetName() + " has no label \"Label01\"")) return;
  const StringsTemplate* text = StringsTemplate::Tem("HeartTip");
  // If the text entry is missing, the label keeps what the template gave it.
  if (eng::Check(text != nullptr, "HeartTipDialog: no text \"HeartTip\"")) label->SetText(text->text);
}

void HeartTipDialog::OnButtonClick() {
  const std::string name = CurrentButtonName();
  if (name == "Close") {
    Hide(nullptr, true);
  } else if (name == "BackMap") {
    // The reference is empty once the play scene has gone, and the button then does nothing.
    if (PMiniGame* game = curGame.Get()) game->GotoScene("Main", "LoadingScene");
  }
}
