/*
 * Starts the cross-promotion manager, or does nothing when Instance() gives none.
 */
#include "services/promote/yx_utils_promote.h"

#include "services/promote/promote_manager.h"

void YxUtilsPromote::InitPromote() {
  if (MoreGame::PromoteManager* manager = MoreGame::PromoteManager::Instance()) manager->DoInit();
}
