/*
 * Ties the words of a script line to the ScenarioRunner method that carries them out. A line is
 * looked up by name, then its argument count is checked, then its numbers, and last the entry's
 * own check, so each step may rely on the ones before it. The help text is built from the same
 * table, so it follows any change to an entry. The `expect` entry leads on to a second table
 * through CheckScenarioExpectation.
 */
#include "app/scenario_commands.h"

#include <cmath>

#include "app/scenario_runner.h"
#include "framework/storage/game_progress_data.h"

namespace tiara {
namespace {

// Finds the word `to` by position: `drag A to B` has it at index 1, while `drag-at 10 20 to 30 40`
// has it at index 2 after two coordinates. The index is within range because the table asks for at
// least 3 and 5 arguments and the count is checked first.
bool CheckDrag(const ScriptCommand& c, std::string& message) {
  const std::size_t to = c.name == "drag" ? 1 : 2;
  if (c.args[to] != "to") return ScriptFault(message, c.name + " is written with 'to' between its ends");
  return true;
}

// The comparison is exact, so `Back` is refused.
bool CheckKey(const ScriptCommand& c, std::string& message) {
  if (c.args[0] != "back" && c.args[0] != "menu") return ScriptFault(message, "key takes back or menu");
  return true;
}

bool CheckFocus(const ScriptCommand& c, std::string& message) {
  if (c.args[0] != "lost" && c.args[0] != "gained") return ScriptFault(message, "focus takes lost or gained");
  return true;
}

// The `=` must be an argument of its own, since SetPref takes the key from index 0 and the value
// from index 2.
bool CheckSetPref(const ScriptCommand& c, std::string& message) {
  if (c.args[1] != "=") return ScriptFault(message, "set-pref is written KEY = VALUE");
  return true;
}

// Dereferencing the parsed number relies on the table listing argument 0 as Real, which has
// CheckNumber look at the text before this check runs. Dropping that listing would let a word
// reach the dereference.
bool CheckVideoSlot(const ScriptCommand& c, std::string& message) {
  const double slot = *ParseNumber(c.args[0]);
  // VideoSlot later casts the number to int, which would turn 1.5 into 1, so fractions are refused
  // here. The upper bound is exclusive: a value equal to kVideoSlots is already one too many.
  if (slot != std::floor(slot) || slot < -1 || slot >= GameProgressData::kVideoSlots)
    return ScriptFault(message, "video-slot takes a recording slot from 0 to " + std::to_string(GameProgressData::kVideoSlots - 1) +
                              ", or -1 for none");
  return true;
}

}  // namespace

// The table is built on the first call and then stays constant for the rest of the program, so
// pointers that FindScenarioCommand hands out into it remain valid.
const std::vector<ScenarioCommand>& ScenarioCommands() {
  using R = ScenarioRunner;
  constexpr auto kSeconds = NumberKind::Seconds;
  constexpr auto kPixel = NumberKind::Pixel;
  // Each entry lists its fields in the order ScenarioCommand declares them, so a field added in
  // the middle of the struct shifts them all. In `drag-at`, 5 to 6 arguments are allowed and the
  // numeric list skips index 2, which holds the word `to` and is left to CheckDrag; index 5 is the
  // optional time. The entries with needs_game false are native-answer, restart and expect:
  // restart has to work after the game has stopped, and expect leaves the question to the flag of
  // the expectation it names.
  static const std::vector<ScenarioCommand> commands = {
      {"wait", "SECONDS", "steps the game for that long (frames of 1/60 s)", 1, 1, {{0, kSeconds}}, nullptr, true, &R::Wait},
      {"frames", "N", "steps the game N frames", 1, 1, {{0, NumberKind::Frames}}, nullptr, true, &R::StepFrames},
      {"until-scene", "NAME [SECONDS]", "steps until the scene is loaded and usable (30 s at most)", 1, 2, {{1, kSeconds}},
       nullptr, true, &R::UntilScene},
      {"until-active", "PATH [SECONDS]", "steps until the object is active (30 s at most)", 1, 2, {{1, kSeconds}}, nullptr,
       true, &R::UntilActive},
      {"tap", "PATH", "taps the object where a camera shows it", 1, 1, {}, nullptr, true, &R::Tap},
      {"tap-at", "X Y", "taps a screen point (pixels, origin bottom left)", 2, 2, {{0, kPixel}, {1, kPixel}}, nullptr, true, &R::TapAt},
      {"press", "PATH", "puts the script's finger down on the object and holds it", 1, 1, {}, nullptr, true,
       &R::Press},
      {"release", "", "lifts the held finger", 0, 0, {}, nullptr, true, &R::Release},
      {"drag", "PATH to PATH [SECONDS]", "drags from one object to another (0.5 s by default)", 3, 4, {{3, kSeconds}},
       &CheckDrag, true, &R::Drag},
      {"drag-at", "X1 Y1 to X2 Y2 [SECONDS]", "drags between screen points (0.5 s by default)", 5, 6,
       {{0, kPixel}, {1, kPixel}, {3, kPixel}, {4, kPixel}, {5, kSeconds}}, &CheckDrag, true, &R::DragAt},
      {"goto", "SCENE", "changes scenes as a button of the loaded scene would", 1, 1, {}, nullptr, true, &R::Goto},
      {"key", "back|menu", "taps a key", 1, 1, {}, &CheckKey, true, &R::Key},
      {"native-answer", "CODE TEXT|-", "what the native layer answers to a call (- restores the default)", 2, 2,
       {{0, NumberKind::Code}}, nullptr, false, &R::NativeAnswer},
      {"native-send", "TEXT", "delivers a native callback text (tag#$#value#$#action)", 1, 1, {}, nullptr, true,
       &R::NativeSend},
      {"native-message", "NAME", "delivers a native message by name", 1, 1, {}, nullptr, true, &R::NativeMessage},
      {"focus", "lost|gained", "the application loses or gains focus", 1, 1, {}, &CheckFocus, true, &R::Focus},
      {"time-scale", "SCALE", "sets the game clock's time scale", 1, 1, {{0, NumberKind::Scale}}, nullptr, true, &R::TimeScale},
      {"shot", "FILE", "writes a picture of the screen", 1, 1, {}, nullptr, true, &R::Shot},
      {"restart", "", "kills the game and launches it again on the same data folder", 0, 0, {}, nullptr, false,
       &R::Restart},
      {"set-pref", "KEY = VALUE", "writes and saves a preference, as the game would save it", 3, 3, {},
       &CheckSetPref, true, &R::SetPref},
      {"dress", "PATH SLOT KEY", "puts a dress key on the model's slot as a tray tap would (- for the default)", 3, 3,
       {}, nullptr, true, &R::Dress},
      {"paint", "PATH SLOT LAYER U V", "one make-up stroke on the layer at that texture point, baked at its end", 5, 5,
       {{3, NumberKind::Unit}, {4, NumberKind::Unit}}, nullptr, true, &R::Paint},
      {"save-makeup", "PATH", "writes the model's baked make-up layers, as leaving the make-up scene does", 1, 1, {},
       nullptr, true, &R::SaveMakeUp},
      {"role-file", "PATH save|load FOLDER", "writes or reads the model's dress-state folder in the data folder", 3, 3,
       {}, nullptr, true, &R::RoleFile},
      {"heart", "VALUE", "launches a flying heart worth VALUE to the scene's heart bar, as a first-time item does", 1, 1,
       {{0, NumberKind::Unit}}, nullptr, true, &R::Heart},
      {"promote-serve", "", "starts a stand-in for the cross-promotion services on this machine and points the game at it",
       0, 0, {}, nullptr, true, &R::PromoteServe},
      {"promote-init", "", "starts the cross-promotion manager as the home scene does", 0, 0, {}, nullptr, true,
       &R::PromoteInit},
      {"promote-report", "ACTION", "records a cross-promotion report (show, click) as an interstitial panel does", 1, 1,
       {}, nullptr, true, &R::PromoteReport},
      {"until-http", "PATH N [SECONDS]", "steps until N requests to PATH have finished in all (30 s at most)", 2, 3,
       {{1, NumberKind::Frames}, {2, kSeconds}}, nullptr, true, &R::UntilHttp},
      {"move", "PATH [SECONDS]", "moves the held finger to the object in steps (0.5 s by default)", 1, 2, {{1, kSeconds}},
       nullptr, true, &R::Move},
      {"move-at", "X Y [SECONDS]", "moves the held finger to a screen point in steps (0.5 s by default)", 2, 3,
       {{0, kPixel}, {1, kPixel}, {2, kSeconds}}, nullptr, true, &R::MoveAt},
      {"sweep", "PATH [SECONDS]", "moves the held finger in a zigzag over the object's screen rectangle (1 s by default)",
       1, 2, {{1, kSeconds}}, nullptr, true, &R::Sweep},
      {"until-log", "TEXT [SECONDS]",
       "steps until a log line containing TEXT is written after the previous until-log match (30 s at most)", 1, 2,
       {{1, kSeconds}}, nullptr, true, &R::UntilLog},
      {"until-sound", "KEY [SECONDS]",
       "steps until the sound key or clip is played after the previous sound match, as expect sound counts (30 s at "
       "most)",
       1, 2, {{1, kSeconds}}, nullptr, true, &R::UntilSound},
      {"write-file", "NAME TEXT", "writes TEXT into the file NAME in the data folder", 2, 2, {}, nullptr, true,
       &R::WriteFile},
      {"video-slot", "N", "the dance recording slot to replay, as a record's play button sets it (-1: none)", 1, 1,
       {{0, NumberKind::Real}}, &CheckVideoSlot, true, &R::VideoSlot},
      {"raise-event", "NAME", "raises a named game event, as a part of the app outside this game would (ShowSavePop)", 1, 1,
       {}, nullptr, true, &R::RaiseEvent},
      {"expect", "WHAT ...", "checks the game (the expectations below)", 1, 8, {}, &CheckScenarioExpectation, false,
       &R::Expect},
  };
  return commands;
}

// The search goes from the top and stops at the first match, so a second entry with a name already
// in the table would never be reached.
const ScenarioCommand* FindScenarioCommand(std::string_view name) { return FindEntry(ScenarioCommands(), name); }

// Serves both tables. `first` shifts only the count, while the indices in `numeric` refer to the
// whole of c.args. For `expect label PATH TEXT` the arguments are label, PATH and TEXT, so with
// `first` 1 the count is 2, yet PATH is still index 1.
bool CheckArguments(const ScriptCommand& c, const std::string& what, std::size_t first, int min_args, int max_args,
                    const std::vector<ScenarioCommand::Number>& numeric, std::string& message) {
  // The subtraction is unsigned, so c.args must hold at least `first` words. That holds for
  // `expect`, the caller that passes 1, because its own minimum of one argument has been checked
  // by then.
  const int n = static_cast<int>(c.args.size() - first);
  // The range is written out only when the limits differ: `tap` with two words gives "tap takes 1
  // argument(s), not 2", while `drag` says "3 to 4".
  if (n < min_args || n > max_args)
    return ScriptFault(message, what + " takes " + std::to_string(min_args) +
                              (max_args > min_args ? " to " + std::to_string(max_args) : std::string()) +
                              " argument(s), not " + std::to_string(n));
  // An index past the end belongs to an optional argument that was left out, and is skipped:
  // `until-scene NAME` has one argument, so its seconds at index 1 are not looked at. CheckNumber
  // fills in the message when it refuses one.
  for (const auto& [i, kind] : numeric)
    if (static_cast<std::size_t>(i) < c.args.size() && !CheckNumber(c.args[static_cast<std::size_t>(i)], kind, what, message))
      return false;
  return true;
}

// Besides refusing bad lines, this sets what the entry checks may assume about their arguments.
bool CheckScenarioCommand(const ScriptCommand& c, std::string& message) {
  const ScenarioCommand* command = FindScenarioCommand(c.name);
  if (!command) return ScriptFault(message, "unknown command '" + c.name + "'");
  // The order matters: the entry's check indexes c.args without testing its size, and && keeps it
  // from running when the count or a number was wrong.
  return CheckArguments(c, c.name, 0, command->min_args, command->max_args, command->numeric, message) &&
         (!command->check || command->check(c, message));
}

std::string ScenarioCommandsHelp() {
  std::string text = "Scenario script commands (one a line, # starts a comment, names with spaces in quotes):\n";
  for (const ScenarioCommand& c : ScenarioCommands()) {
    text += "  " + std::string(c.name);
    // Commands such as `release` take no words, and the test avoids a trailing space after their
    // names.
    if (!c.usage.empty()) text += " " + std::string(c.usage);
    text += "\n      " + std::string(c.summary) + "\n";
  }
  // No such test is needed here as long as every expectation has a usage text, which all entries
  // now do.
  for (const ScenarioExpectation& e : ScenarioExpectations())
    text += "  expect " + std::string(e.name) + " " + std::string(e.usage) + "\n      " + std::string(e.summary) + "\n";
  return text;
}

}  // namespace tiara
