/*
 * Connects a child button to the platform's promotion action, with the wiring put off until the
 * object is first shown.
 */
#include "services/more_game/more_wonderfull.h"

#include "engine/core/object.h"
#include "framework/utils/common.h"
#include "framework/utils/yx_utils.h"
#include "services/parent_control/parent_control_manager.h"

void MoreWonderfull::OnCreate() { GetObject().SetActive(false); }

void MoreWonderfull::OnStart() {
  wonderBtn = GetObject().GetComponentInChildren<eng::CanvasButton>(true);
  eng::CanvasButton* button = wonderBtn.Get();
  if (!button) return;
  // Earlier listeners are dropped, so a click is handled once, by OnClick.
  button->on_click.RemoveAllListeners();
  // The listener tests this reference at each click, since the button may outlive the component.
  eng::Ref<MoreWonderfull> self(this);
  button->on_click.Add([self] {
    if (MoreWonderfull* w = self.Get()) w->OnClick();
  });
}

void MoreWonderfull::OnClick() {
  Common::PlaySoundEffect("Common:button");
  // The promotion leaves the app, so a parent answers first.
  ParentControlManager::Guard(&GetObject(), [] {
    YxUtils::CallAction_Void(YxUtils::_ACTION_VOID_PLATFORM_GAME_PROMO, "");
  });
}
