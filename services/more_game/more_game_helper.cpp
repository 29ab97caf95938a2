/*
 * Polls the native switch and touches the object when its state disagrees.
 */
#include "services/more_game/more_game_helper.h"

#include "engine/core/object.h"
#include "framework/utils/yx_utils.h"

// InvokeRepeating refers to the method by this name, so both strings must stay equal.
void MoreGameHelper::Describe(eng::TypeBuilder<MoreGameHelper>& b) { b.Method("CheckMoreGame", &MoreGameHelper::CheckMoreGame); }

void MoreGameHelper::OnStart() { InvokeRepeating("CheckMoreGame", kFirstCheck, kCheckPeriod); }

void MoreGameHelper::CheckMoreGame() {
  const bool enabled = YxUtils::IsMoreGameEnabled();
  // This also depends on the parents: under a hidden parent, an enabled object is activated again
  // at every check.
  const bool shown = GetObject().ActiveInHierarchy();
  if (enabled && !shown) {
    GetObject().SetActive(true);
  } else if (!enabled && shown) {
    GetObject().SetActive(false);
  }
}
