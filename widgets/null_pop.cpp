#include "widgets/null_pop.h"

#include "widgets/popup_scene_links.h"

void NullPop::Describe(eng::TypeBuilder<NullPop>& b) {
  b.Method("CloseDestroy", &NullPop::CloseDestroy).Method("CloseHide", &NullPop::CloseHide);
}

void NullPop::SuperAwake() {
  PopupBoxBase::SuperAwake();
  const std::string name = ShowEventName();
  PopupSceneLinks& links = PopupSceneLinks::Of();
  if (!eng::Check(static_cast<bool>(links.addEvent), "NullPop: no named-event table for " + name)) return;
  // The table outlives a destroyed popup, so the handler holds a handle.
  eng::Ref<NullPop> self(this);
  links.addEvent(name, [self] {
    if (NullPop* popup = self.Get()) popup->OnShowEvent();
  });
}

void NullPop::OnShowEvent() {
  if (canClick) Show(0.0f, nullptr, PopupMode::ScaleOutback);
}
