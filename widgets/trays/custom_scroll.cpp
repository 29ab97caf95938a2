/*
 * Slides a tray in and out through a side-docking widget and hands icon changes to its items. The
 * state runs from Default or Hided through Showing to Showed, then through Hiding back to Hided.
 * Input is off from the start of a slide in either direction until the tray is fully shown.
 */
#include "widgets/trays/custom_scroll.h"

#include "engine/core/object.h"
#include "widgets/keep_side_widget.h"
#include "widgets/yx_gui_tools.h"

void CustomScroll::Describe(eng::TypeBuilder<CustomScroll>& b) { b.Field("keep", &CustomScroll::keep); }

void CustomScroll::OnStart() {
  ScrollBase::OnStart();
  // A widget set beforehand takes precedence over one on the same object.
  if (!keep) keep = eng::Ref<KeepSideWidget>(GetObject().GetComponent<KeepSideWidget>());
}

bool CustomScroll::Show(float duration, bool /*animation*/, ED_Void call) {
  // A refused call returns false and its callback is never run.
  if (!keep || (state != ScrollState::Default && state != ScrollState::Hided)) return false;
  state = ScrollState::Showing;
  GetObject().SetActive(true);
  SetEnabled(false);
  if (!keep->autoPlaceMove) keep->PlaceToSide(keep->side, false);
  eng::Ref<CustomScroll> self(this);
  keep->MoveIn(duration, eng::Ease::InOutBack, [self, call](KeepSideWidget*) {
    if (!self) return;
    // State and input are settled before the callback, so it may call Hide straight away.
    self->state = ScrollState::Showed;
    self->SetEnabled(true);
    if (self->scrollView) YxGuiTools::ScrollViewAutoScroll(self->scrollView.Get(), kHintStrength, 0.0f);
    if (call) call();
  });
  return true;
}

bool CustomScroll::Hide(float duration, bool destroy, ED_Void call) {
  if (!keep || state != ScrollState::Showed) return false;
  state = ScrollState::Hiding;
  SetEnabled(false);
  eng::Ref<CustomScroll> self(this);
  keep->MoveOut(duration, eng::Ease::InOutBack, [self, call, destroy](KeepSideWidget*) {
    if (!self) return;
    self->state = ScrollState::Hided;
    if (call) call();
    // The callback may have destroyed the tray, so the reference is tested again before use.
    if (!self) return;
    if (destroy)
      self->GetRuntime().Destroy(&self->GetObject());
    else
      self->GetObject().SetActive(false);
  });
  return true;
}

void CustomScroll::Load(const std::string& fix, bool press) {
  for (const eng::Ref<eng::Object>& item : itemList)
    if (item)
      if (auto* normal = item->GetComponent<ScrollItemNormal>()) normal->Load(fix, press);
}

void CustomScroll::EnableReplace(bool enable) {
  for (const eng::Ref<eng::Object>& item : itemList)
    if (item)
      if (auto* normal = item->GetComponent<ScrollItemNormal>()) normal->EnableReplace(enable);
}
