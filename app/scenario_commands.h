#pragma once
// The commands of scenario scripts, in one table: each command's name, the words it takes,
// the check of its arguments (run when the script is parsed, so a bad script is refused
// before it runs) and what it does (run by the ScenarioRunner). A new command is one entry.

#include <string>
#include <string_view>
#include <vector>

#include "app/scenario_script.h"

namespace tiara {

class ScenarioRunner;

struct ScenarioCommand {
  std::string_view name;
  std::string_view usage;    // the words after the name, as `tiara play --help` shows them
  std::string_view summary;
  int min_args = 0;
  int max_args = 0;
  std::vector<int> numeric;  // indices of the arguments that must be numbers
  // Rules beyond the count and the numbers; false with a message when broken. May be none.
  bool (*check)(const ScriptCommand& c, std::string& message) = nullptr;
  bool needs_game = true;  // refused once the game has stopped
  bool (ScenarioRunner::*run)(const ScriptCommand& c) = nullptr;
};

const std::vector<ScenarioCommand>& ScenarioCommands();
// The command of that name, or none.
const ScenarioCommand* FindScenarioCommand(std::string_view name);
// Checks a parsed line against its command's entry; false with a message when it does not fit.
bool CheckScenarioCommand(const ScriptCommand& c, std::string& message);
// One line a command: name, usage, summary.
std::string ScenarioCommandsHelp();

}  // namespace tiara
