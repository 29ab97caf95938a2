/*
 * Asks the native switch once and never activates the object again.
 */
#include "services/more_game/more_game_ctrl.h"

#include "engine/core/object.h"
#include "framework/utils/yx_utils.h"

void MoreGameCtrl::OnStart() {
  if (!YxUtils::IsMoreGameEnabled()) GetObject().SetActive(false);
}
