/*
 * Wires up a one-button popup: the button found at awake starts a hide that also destroys the box,
 * and the event is raised from that hide's callback.
 */
#include "widgets/normal_popup_box.h"

NormalPopupBox* NormalPopupBox::ShowDialog() {
  NormalPopupBox* box = CreateFromTemplate<NormalPopupBox>(kTemplatePath);
  if (box) box->Show(nullptr, PopupMode::ScaleOutbackWithAlpha);
  return box;
}

void NormalPopupBox::SuperAwake() {
  PopupBoxBase::SuperAwake();
  eng::Object* ok = GetObject().FindDescendant("Ok");
  eng::UiButton* button = ok ? ok->GetComponent<eng::UiButton>() : nullptr;
  if (!eng::Check(button != nullptr, "NormalPopupBox: " + GetObject().GetName() + " has no \"Ok\" button")) return;
  mBtnOk = button;
  // The click handler keeps a handle instead of this, so a click after the box is gone does
  // nothing.
  eng::Ref<NormalPopupBox> self(this);
  button->on_click.Add([self] {
    if (NormalPopupBox* box = self.Get()) box->OnOk();
  });
}

void NormalPopupBox::OnOk() {
  eng::Ref<NormalPopupBox> self(this);
  Hide(
      [self] {
        if (NormalPopupBox* box = self.Get()) box->OnClickOk.Raise();
      },
      true);
}
