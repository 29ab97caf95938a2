// The scenario commands on what the game keeps: preferences (live or as saved), files in the
// data folder, the in-memory progress a button of the game would set, and the game's named
// events that something outside the game raises.

#include "app/scenario_runner.h"
#include "app/scenario_values.h"
#include "engine/platform/files.h"
#include "engine/platform/preferences.h"
#include "framework/storage/game_progress_data.h"
#include "framework/utils/game_utils.h"

namespace tiara {
namespace {

constexpr std::size_t kShownTextLength = 200;

// A file's text as a message shows it: quoted, long texts cut.
std::string Shown(const std::string& text) {
  if (text.size() <= kShownTextLength) return "\"" + text + "\"";
  return "\"" + text.substr(0, kShownTextLength) + "...\" (" + std::to_string(text.size()) + " bytes)";
}

// The value the game reads now, pending writes included. The store reads a key of another
// kind as the default, so a kind whose read ignores two different defaults is the key's kind.
std::optional<eng::PrefValue> LiveValue(const eng::Preferences& prefs, const std::string& key) {
  if (!prefs.HasKey(key)) return std::nullopt;
  if (prefs.GetInt(key, 0) == prefs.GetInt(key, 1)) return prefs.GetInt(key);
  if (prefs.GetFloat(key, 0) == prefs.GetFloat(key, 1)) return prefs.GetFloat(key);
  return prefs.GetString(key);
}

}  // namespace

bool ScenarioRunner::SetPref(const ScriptCommand& c) {
  auto* prefs = host_.rt().GetServices().Find<eng::Preferences>();
  if (!prefs) return Fail(c, "the game has no preferences store");
  // Whole numbers are saved as integers, other numbers as floats, the rest as text.
  const std::string& key = c.args[0];
  const std::string& value = c.args[2];
  const std::optional<double> parsed = ParseNumber(value);
  if (parsed && value.find_first_of(".eE") == std::string::npos && std::abs(*parsed) <= 2147483647.0)
    prefs->SetInt(key, static_cast<int>(*parsed));
  else if (parsed)
    prefs->SetFloat(key, static_cast<float>(*parsed));
  else
    prefs->SetString(key, value);
  if (!prefs->Save()) return Fail(c, "the preferences store did not save " + key);
  return true;
}

void ScenarioRunner::ExpectPref(const ScriptCommand& c) {
  const auto& a = c.args;
  auto* prefs = host_.rt().GetServices().Find<eng::Preferences>();
  const bool saved = a.back() == "saved" && (a.size() == 5 || a[2] == "absent");
  std::optional<eng::PrefValue> value;
  if (prefs) value = saved ? prefs->SavedValue(a[1]) : LiveValue(*prefs, a[1]);
  const std::string found = value ? "\"" + PrefText(*value) + "\"" : std::string("absent");
  const std::string which = saved ? " saved" : "";
  if (a[2] == "absent")
    ExpectResult(c, !value, "expected " + a[1] + which + " absent, found " + found);
  else
    ExpectResult(c, value && PrefText(*value) == a[3],
                 "expected " + a[1] + which + " = \"" + a[3] + "\", found " + found);
}

bool ScenarioRunner::WriteFile(const ScriptCommand& c) {
  auto* files = host_.rt().GetServices().Find<eng::Files>();
  if (!files) return Fail(c, "the run has no data folder");
  const std::optional<std::filesystem::path> path = eng::SafeJoin(files->Roots().data, c.args[0]);
  if (!path) return Fail(c, "the file must lie inside the data folder");
  if (!files->CreateFolder(path->parent_path()) || !files->WriteText(*path, c.args[1]))
    return Fail(c, "the file " + c.args[0] + " was not written");
  return true;
}

void ScenarioRunner::ExpectFile(const ScriptCommand& c) {
  const auto& a = c.args;
  auto path = eng::SafeJoin(host_.Options().data_dir, a[1]);
  const bool exists = path && std::filesystem::is_regular_file(*path);
  ExpectResult(c, exists == (a[0] == "file"),
               a[0] == "file" ? "expected the file " + a[1] + " in the data folder, found none"
                              : "expected no file " + a[1] + " in the data folder, found one");
}

void ScenarioRunner::ExpectFileText(const ScriptCommand& c) {
  const auto& a = c.args;
  const auto* files = host_.rt().GetServices().Find<eng::Files>();
  const auto path = files ? eng::SafeJoin(files->Roots().data, a[1]) : std::nullopt;
  const auto bytes = path && files->Exists(*path) ? files->ReadAllBytes(*path) : std::nullopt;
  if (!bytes) {
    ExpectResult(c, false, "expected the file " + a[1] + " in the data folder, found none");
    return;
  }
  const std::string text(bytes->begin(), bytes->end());
  ExpectResult(c, text == a[2], "expected " + a[1] + " to hold " + Shown(a[2]) + ", found " + Shown(text));
}

bool ScenarioRunner::VideoSlot(const ScriptCommand& c) {
  GameProgressData::SetCurrentVideoIndex(static_cast<int>(NumberArg(c, 0, -1)));
  return true;
}

// Nothing in the game raises some of its events (the dance's save popup is shown from outside):
// the script stands in. An event no one registered is the game's own "No Action" error.
bool ScenarioRunner::RaiseEvent(const ScriptCommand& c) {
  GameUtils* utils = GameUtils::Instance();
  if (!utils) return Fail(c, "the game has no event table (GameUtils) to raise " + c.args[0] + " in");
  utils->invokEvent(c.args[0]);
  return true;
}

}  // namespace tiara
