// `expect links-opened N`: how many times the game sent the player to an address outside
// it through the native layer, since the start.

#include "app/scenario_runner.h"
#include "framework/native/native_action_codes.h"

namespace tiara {

// An address opened, or the more-games dialog, which takes the player to its store link.
void ScenarioRunner::TallyLink(const nlohmann::json& e) {
  constexpr int kOpenUrl = YxUtilsActionCodes::ACTION_VOID_OPENURL;
  constexpr int kMoreGameDialog = YxUtilsActionCodes::_ACTION_VOID_MOREGAME_SHOW_DIALOG;
  if (!Trace::IsKind(e, "native") || !Trace::HasText(e, "dir", "out") || (e["code"] != kOpenUrl && e["code"] != kMoreGameDialog)) return;
  links_opened_.push_back(std::to_string(e["code"].get<int>()) + " \"" + e["param"].get<std::string>() + "\"");
}

void ScenarioRunner::ExpectLinksOpened(const ScriptCommand& c) {
  const int wanted = static_cast<int>(*ParseNumber(c.args[1]));
  const int count = static_cast<int>(links_opened_.size());
  std::string found;
  for (const std::string& link : links_opened_) found += (found.empty() ? ": " : ", ") + link;
  ExpectResult(c, count == wanted,
               "expected " + c.args[1] + " links opened through the native layer, found " + std::to_string(count) + found);
}

}  // namespace tiara
