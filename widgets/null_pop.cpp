/*
 * Ties a popup to a named event for as long as it lives: the handler is added at awake and removed
 * at destruction.
 */
#include "widgets/null_pop.h"

#include "framework/utils/game_utils.h"

void NullPop::Describe(eng::TypeBuilder<NullPop>& b) {
  b.Method("CloseDestroy", &NullPop::CloseDestroy).Method("CloseHide", &NullPop::CloseHide);
}

void NullPop::SuperAwake() {
  PopupBoxBase::SuperAwake();
  GameUtils* events = GameUtils::Instance();
  if (!events) return;  // logged by the lookup
  // The table outlives a destroyed popup, so the handler holds a handle.
  eng::Ref<NullPop> self(this);
  events->addEvent(ShowEventName(), [self] {
    if (NullPop* popup = self.Get()) popup->OnShowEvent();
  });
  events_ = eng::Ref<GameUtils>(events);
  // ShowEventName() follows the object's current name, so the registered name is kept; a later
  // rename would otherwise make the removal miss.
  registered_ = ShowEventName();
}

void NullPop::OnDestroy() {
  if (GameUtils* events = events_.Get()) events->removeEvent(registered_);
  events_.Reset();
  PopupBoxBase::OnDestroy();
}

void NullPop::OnShowEvent() {
  if (canClick) Show(0.0f, nullptr, PopupMode::ScaleOutback);
}
