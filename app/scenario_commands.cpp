#include "app/scenario_commands.h"

#include <algorithm>

#include "app/scenario_runner.h"

namespace tiara {
namespace {

bool Fault(std::string& message, std::string text) {
  message = std::move(text);
  return false;
}

bool CheckDrag(const ScriptCommand& c, std::string& message) {
  const std::size_t to = c.name == "drag" ? 1 : 2;
  if (c.args[to] != "to") return Fault(message, c.name + " is written with 'to' between its ends");
  return true;
}

bool CheckKey(const ScriptCommand& c, std::string& message) {
  if (c.args[0] != "back" && c.args[0] != "menu") return Fault(message, "key takes back or menu");
  return true;
}

bool CheckFocus(const ScriptCommand& c, std::string& message) {
  if (c.args[0] != "lost" && c.args[0] != "gained") return Fault(message, "focus takes lost or gained");
  return true;
}

bool CheckSetPref(const ScriptCommand& c, std::string& message) {
  if (c.args[1] != "=") return Fault(message, "set-pref is written KEY = VALUE");
  return true;
}

bool CheckExpect(const ScriptCommand& c, std::string& message) {
  const auto& a = c.args;
  const std::string& what = a[0];
  auto count = [&](std::size_t lo, std::size_t hi) {
    if (a.size() >= lo && a.size() <= hi) return true;
    return Fault(message, "expect " + what + " takes " + std::to_string(lo - 1) +
                              (hi > lo ? " to " + std::to_string(hi - 1) : std::string()) + " argument(s)");
  };
  if (what == "scene" || what == "active" || what == "inactive" || what == "missing" || what == "file" ||
      what == "no-file" || what == "sound" || what == "no-sound" || what == "log")
    return count(2, 2);
  if (what == "label") return count(3, 3);
  if (what == "links-opened") {
    if (!count(2, 2)) return false;
    return CheckNumber(a[1], NumberKind::Frames, "expect " + what, message);
  }
  if (what == "http-count" || what == "file-count") {
    if (!count(3, 3)) return false;
    return CheckNumber(a[2], NumberKind::Frames, "expect " + what, message);
  }
  if (what == "native" || what == "no-native") {
    if (!count(2, what == "native" ? 3 : 2)) return false;
    if (!ParseNumber(a[1])) return Fault(message, "expect " + what + " needs a numeric code");
    return CheckNumber(a[1], NumberKind::Code, "expect " + what, message);
  }
  if (what == "pref") {
    if (a.size() == 3 && a[2] == "absent") return true;
    if (a.size() == 4 && a[2] == "=") return true;
    return Fault(message, "expect pref takes KEY = VALUE or KEY absent");
  }
  return Fault(message, "unknown expectation '" + what + "'");
}

}  // namespace

const std::vector<ScenarioCommand>& ScenarioCommands() {
  using R = ScenarioRunner;
  constexpr auto kSeconds = NumberKind::Seconds;
  constexpr auto kPixel = NumberKind::Pixel;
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
      {"expect", "WHAT ...",
       "checks: scene NAME | active|inactive|missing PATH | label PATH TEXT | pref KEY = VALUE | pref KEY "
       "absent | file|no-file NAME | native|no-native CODE [PARAM] | sound|no-sound KEY | log TEXT | "
       "http-count PATH N | file-count FOLDER N | links-opened N",
       1, 8, {}, &CheckExpect, false, &R::Expect},
  };
  return commands;
}

const ScenarioCommand* FindScenarioCommand(std::string_view name) {
  const auto& commands = ScenarioCommands();
  auto it = std::find_if(commands.begin(), commands.end(), [&](const ScenarioCommand& c) { return c.name == name; });
  return it == commands.end() ? nullptr : &*it;
}

bool CheckScenarioCommand(const ScriptCommand& c, std::string& message) {
  const ScenarioCommand* command = FindScenarioCommand(c.name);
  if (!command) return Fault(message, "unknown command '" + c.name + "'");
  const int n = static_cast<int>(c.args.size());
  if (n < command->min_args || n > command->max_args)
    return Fault(message, c.name + " takes " + std::to_string(command->min_args) +
                              (command->max_args > command->min_args ? " to " + std::to_string(command->max_args)
                                                                     : std::string()) +
                              " argument(s), not " + std::to_string(n));
  for (const auto& [i, kind] : command->numeric)
    if (i < n && !CheckNumber(c.args[static_cast<std::size_t>(i)], kind, c.name, message)) return false;
  return !command->check || command->check(c, message);
}

std::string ScenarioCommandsHelp() {
  std::string text = "Scenario script commands (one a line, # starts a comment, names with spaces in quotes):\n";
  for (const ScenarioCommand& c : ScenarioCommands()) {
    text += "  " + std::string(c.name);
    if (!c.usage.empty()) text += " " + std::string(c.usage);
    text += "\n      " + std::string(c.summary) + "\n";
  }
  return text;
}

}  // namespace tiara
