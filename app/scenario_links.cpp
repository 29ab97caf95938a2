// `expect links-opened N`: how many times the game sent the player to an address outside
// it through the native layer, since the start.

#include "app/scenario_runner.h"
#include "framework/native/native_action_codes.h"

namespace tiara {

void ScenarioRunner::ExpectLinksOpened(const ScriptCommand& c) {
  // An address opened, and the more-games dialog, which takes the player to its store link.
  constexpr int kOpenUrl = YxUtilsActionCodes::ACTION_VOID_OPENURL;
  constexpr int kMoreGameDialog = YxUtilsActionCodes::_ACTION_VOID_MOREGAME_SHOW_DIALOG;
  const int wanted = static_cast<int>(*ParseNumber(c.args[1]));
  int count = 0;
  std::string found;
  for (const auto& e : trace_.Events()) {
    if (e["kind"] != "native" || e["dir"] != "out" || (e["code"] != kOpenUrl && e["code"] != kMoreGameDialog)) continue;
    ++count;
    found += (found.empty() ? ": " : ", ") + std::to_string(e["code"].get<int>()) + " \"" +
             e["param"].get<std::string>() + "\"";
  }
  ExpectResult(c, count == wanted,
               "expected " + c.args[1] + " links opened through the native layer, found " + std::to_string(count) + found);
}

}  // namespace tiara
