#include "services/more_game/page/promoted_link.h"

#include "services/more_game/outbound_link.h"
#include "services/parent_control/parent_control_manager.h"

void OpenPromotedLink(eng::Object* from, const std::string& url) {
  if (!OutboundLink::IsOpenable(url)) {
    OutboundLink::Open(url);  // refuses it with the error
    return;
  }
  ParentControlManager::Guard(from, [url] { OutboundLink::Open(url); });
}
