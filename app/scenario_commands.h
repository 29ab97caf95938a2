#pragma once
// The commands of scenario scripts, in one table: each command's name, the words it takes,
// the check of its arguments (run when the script is parsed, so a bad script is refused
// before it runs) and what it does (run by the ScenarioRunner). A new command is one entry.

#include <string>
#include <string_view>
#include <utility>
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
  struct Number {
    int index;
    NumberKind kind;
  };
  std::vector<Number> numeric;  // the arguments that must be numbers, and of which kind
  // Rules beyond the count and the numbers; false with a message when broken. May be none.
  bool (*check)(const ScriptCommand& c, std::string& message) = nullptr;
  bool needs_game = true;  // refused once the game has stopped
  bool (ScenarioRunner::*run)(const ScriptCommand& c) = nullptr;
};

// What `expect WHAT ...` can check, in a table of the same kind: the words after WHAT, the
// check of its arguments and the runner's check of the game. Argument indices count WHAT as 0.
struct ScenarioExpectation {
  std::string_view name;
  std::string_view usage;
  std::string_view summary;
  int min_args = 0;  // the words after WHAT
  int max_args = 0;
  std::vector<ScenarioCommand::Number> numeric;
  bool (*check)(const ScriptCommand& c, std::string& message) = nullptr;
  bool needs_game = true;  // fails once the game has stopped
  void (ScenarioRunner::*run)(const ScriptCommand& c) = nullptr;
};

const std::vector<ScenarioCommand>& ScenarioCommands();
const std::vector<ScenarioExpectation>& ScenarioExpectations();
const ScenarioExpectation* FindScenarioExpectation(std::string_view name);
// The command of that name, or none.
const ScenarioCommand* FindScenarioCommand(std::string_view name);
// Sets the message of a refused line and gives false (for the checks).
inline bool ScriptFault(std::string& message, std::string text) {
  message = std::move(text);
  return false;
}
// The count and the numbers of a line's arguments from `first` on (`what` names the line in
// messages); false with a message when they do not fit.
bool CheckArguments(const ScriptCommand& c, const std::string& what, std::size_t first, int min_args, int max_args,
                    const std::vector<ScenarioCommand::Number>& numeric, std::string& message);
// The entry of that name in a table, or none.
template <class Entry>
const Entry* FindEntry(const std::vector<Entry>& table, std::string_view name) {
  for (const Entry& e : table)
    if (e.name == name) return &e;
  return nullptr;
}
// Checks a parsed line against its command's entry; false with a message when it does not fit.
bool CheckScenarioCommand(const ScriptCommand& c, std::string& message);
// Checks an `expect` line against its expectation's entry (the `check` of `expect`).
bool CheckScenarioExpectation(const ScriptCommand& c, std::string& message);
// One line a command: name, usage, summary; each expectation under `expect`.
std::string ScenarioCommandsHelp();

}  // namespace tiara
