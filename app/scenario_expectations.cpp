// The expectations of scenario scripts (`expect WHAT ...`), in one table: what each takes and
// checks when the script is parsed, and the runner's check of the game it names.

#include "app/scenario_commands.h"
#include "app/scenario_runner.h"

namespace tiara {
namespace {

// Accepts four shapes, counting `pref` itself as a word: `pref KEY absent` (3), `pref KEY = VALUE`
// (4), `pref KEY absent saved` (4) and `pref KEY = VALUE saved` (5). With four words the third one
// decides, so `pref KEY = saved` compares the live value with the text "saved". ExpectPref draws
// the same line when it runs, and the two must stay in step.
bool CheckPref(const ScriptCommand& c, std::string& message) {
  const auto& a = c.args;
  // KEY = VALUE or KEY absent, then `saved` to read the store's file instead of the live value.
  const bool saved = (a.size() == 4 && a[2] == "absent") || a.size() == 5;
  // Here the last word stands where only `saved` may be, so `pref KEY = 5 now` is refused with
  // "now" in the message.
  if (saved && a.back() != "saved") return ScriptFault(message, "expect pref ends with saved or nothing, not " + a.back());
  // Taking off the closing `saved` leaves just two shapes to test. `pref KEY =` without a value
  // keeps 3 words but lacks `absent`, and `pref KEY absent x saved` keeps 4 but lacks the `=`, so
  // both fall through to the refusal.
  const std::size_t words = a.size() - (saved ? 1 : 0);
  if ((words == 3 && a[2] == "absent") || (words == 4 && a[2] == "=")) return true;
  return ScriptFault(message, "expect pref takes KEY = VALUE or KEY absent, then saved to read the saved value");
}

// VALUE is at index 3, after `anim`, PATH and PARAM. It can't be listed as numeric in the table,
// because the number check would then refuse `true` and `false`; this check lets those two words
// through and applies the number rule to the rest.
bool CheckAnimValue(const ScriptCommand& c, std::string& message) {
  const std::string& value = c.args[3];
  if (value == "true" || value == "false") return true;
  return CheckNumber(value, NumberKind::Real, "expect anim", message);
}

}  // namespace

// Like the command table, it is built once on first use and then stays constant. The `expect`
// command itself allows 8 arguments including WHAT, so an expectation with more than 7 words of
// its own would be refused before its entry is consulted.
const std::vector<ScenarioExpectation>& ScenarioExpectations() {
  using R = ScenarioRunner;
  constexpr auto kReal = NumberKind::Real;
  constexpr auto kTolerance = NumberKind::Tolerance;
  // The limits leave WHAT out but the numeric indices count it. `position` takes 4 to 5 words,
  // with PATH at index 1, X, Y and Z at 2 to 4 and the optional tolerance at 5. Several entries
  // share one runner method, which has to tell them apart by the first argument, as ExpectFile
  // does for `file` and `no-file`. Entries with needs_game false, such as `log` and `native`, can
  // still be checked once the game has stopped.
  static const std::vector<ScenarioExpectation> expectations = {
      {"scene", "NAME", "the active scene is NAME", 1, 1, {}, nullptr, true, &R::ExpectScene},
      {"active", "PATH", "the object exists and is active", 1, 1, {}, nullptr, true, &R::ExpectPresence},
      {"inactive", "PATH", "the object exists and is not active", 1, 1, {}, nullptr, true, &R::ExpectPresence},
      {"missing", "PATH", "no object is at PATH", 1, 1, {}, nullptr, true, &R::ExpectPresence},
      {"label", "PATH TEXT", "the object's label shows TEXT", 2, 2, {}, nullptr, true, &R::ExpectLabel},
      {"sprite", "PATH NAME", "the object's sprite (widget sprite, canvas image or sprite renderer) is NAME", 2, 2, {},
       nullptr, true, &R::ExpectSprite},
      {"alpha", "PATH VALUE [TOLERANCE]", "the object's own alpha (widget, panel, canvas graphic or sprite renderer)", 2,
       3, {{2, NumberKind::Unit}, {3, kTolerance}}, nullptr, true, &R::ExpectAlpha},
      {"bar", "PATH VALUE [TOLERANCE]", "the value the object's progress bar or slider shows (within 0.01 by default)",
       2, 3, {{2, NumberKind::Unit}, {3, kTolerance}}, nullptr, true, &R::ExpectBar},
      {"position", "PATH X Y Z [TOLERANCE]", "the object's local position (within 0.01 by default)", 4, 5,
       {{2, kReal}, {3, kReal}, {4, kReal}, {5, kTolerance}}, nullptr, true, &R::ExpectTransform},
      {"rotation", "PATH X Y Z [TOLERANCE]", "the object's local rotation, Euler degrees (within 0.01 degrees)", 4, 5,
       {{2, kReal}, {3, kReal}, {4, kReal}, {5, kTolerance}}, nullptr, true, &R::ExpectTransform},
      {"scale", "PATH X Y Z [TOLERANCE]", "the object's local scale (within 0.01 by default)", 4, 5,
       {{2, kReal}, {3, kReal}, {4, kReal}, {5, kTolerance}}, nullptr, true, &R::ExpectTransform},
      {"children", "PATH N", "the object has N children (active or not)", 2, 2, {{2, NumberKind::Count}}, nullptr, true,
       &R::ExpectChildren},
      {"anim", "PATH PARAM VALUE", "the object's animator parameter holds VALUE (a number, or true or false)", 3, 3, {},
       &CheckAnimValue, true, &R::ExpectAnim},
      {"state", "PATH LAYER NAME", "the current state of the animator's layer (index or name) is NAME", 3, 3, {}, nullptr,
       true, &R::ExpectState},
      {"time-scale", "VALUE", "the game clock's time scale", 1, 1, {{1, NumberKind::Scale}}, nullptr, true,
       &R::ExpectTimeScale},
      {"pref", "KEY = VALUE [saved] | KEY absent [saved]",
       "the preference's live value (with saved: the value in the store's file)", 2, 4, {}, &CheckPref, true,
       &R::ExpectPref},
      {"file", "NAME", "the file is in the data folder", 1, 1, {}, nullptr, true, &R::ExpectFile},
      {"no-file", "NAME", "the file is not in the data folder", 1, 1, {}, nullptr, true, &R::ExpectFile},
      {"file-text", "NAME TEXT", "the file in the data folder holds exactly TEXT", 2, 2, {}, nullptr, true,
       &R::ExpectFileText},
      {"native", "CODE [PARAM]", "an outgoing native call after the previous match (which it becomes)", 1, 2,
       {{1, NumberKind::Code}}, nullptr, false, &R::ExpectNative},
      {"no-native", "CODE", "no such native call after the previous match", 1, 1, {{1, NumberKind::Code}}, nullptr,
       false, &R::ExpectNative},
      {"sound", "KEY", "the sound key or clip was played after the previous match (which it becomes)", 1, 1, {},
       nullptr, false, &R::ExpectSound},
      {"no-sound", "KEY", "it was not played after the previous match", 1, 1, {}, nullptr, false, &R::ExpectSound},
      {"log", "TEXT", "a log line containing TEXT was written since the start", 1, 1, {}, nullptr, false,
       &R::ExpectLog},
      {"log-count", "TEXT N", "exactly N log lines containing TEXT were written since the start", 2, 2,
       {{2, NumberKind::Count}}, nullptr, false, &R::ExpectLogCount},
      {"http-count", "PATH N", "N requests to PATH have finished", 2, 2, {{2, NumberKind::Frames}}, nullptr, false,
       &R::ExpectPromote},
      {"file-count", "FOLDER N", "the data folder's FOLDER holds N files", 2, 2, {{2, NumberKind::Frames}}, nullptr,
       true, &R::ExpectPromote},
      {"links-opened", "N", "the game opened N links outside it through the native layer", 1, 1,
       {{1, NumberKind::Frames}}, nullptr, false, &R::ExpectLinksOpened},
  };
  return expectations;
}

// Gives null for an unknown name; otherwise the pointer leads into the constant table and needs no
// release.
const ScenarioExpectation* FindScenarioExpectation(std::string_view name) {
  return FindEntry(ScenarioExpectations(), name);
}

// Runs as the check of the `expect` command, after that entry's minimum of one argument has been
// met, so index 0 exists.
bool CheckScenarioExpectation(const ScriptCommand& c, std::string& message) {
  const std::string& what = c.args[0];
  const ScenarioExpectation* e = FindScenarioExpectation(what);
  if (!e) return ScriptFault(message, "unknown expectation '" + what + "'");
  // Passing 1 leaves WHAT out of the count, so `expect label PATH` gives "expect label takes 2
  // argument(s), not 1". The entry's own check comes last because CheckPref and CheckAnimValue
  // read fixed positions that only a correct count guarantees.
  return CheckArguments(c, "expect " + what, 1, e->min_args, e->max_args, e->numeric, message) &&
         (!e->check || e->check(c, message));
}

}  // namespace tiara
