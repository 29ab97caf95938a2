#pragma once
// Snapshot: the actions of the photo popup's buttons, bound to them by the template, and
// the two events through which the owning scene learns of a close and of a confirmed save.

#include "engine/core/component.h"
#include "framework/timers/yx_event.h"

class Snapshot : public eng::Component {
  ENG_COMPONENT(Snapshot, eng::Component)
 public:
  static constexpr const char* kTemplatePath = "UI/Prefabs/Base/Snapshot";

  static void Describe(eng::TypeBuilder<Snapshot>& b);

  // Raised by "ButtonClose".
  YxEvent<> OnClickClose;
  // Handed to the save confirmation dialog: raised once the player has said "Ok" and the
  // dialog has hidden.
  YxEvent<> OnClickSave;

  // Dispatches on the current button's name: share, e-mail, album, close, save.
  void OnSnapshotButtonClick();
};
