/*
 * Checks the address first, then hands the gate a callback that holds its own copy.
 */
#include "services/more_game/page/promoted_link.h"

#include "services/more_game/outbound_link.h"
#include "services/parent_control/parent_control_manager.h"

void OpenPromotedLink(eng::Object* from, const std::string& url) {
  if (!OutboundLink::Vet(url)) return;
  ParentControlManager::Guard(from, [url] { OutboundLink::Open(url); });
}
