#pragma once
// Runs a scenario script against a GameHost: commands drive the game the way a player and
// the phone would; `expect` lines check what the game did. Failed expectations are reported
// with the script line, what was expected and what was found; the run goes on after a
// failed expectation and stops at a command that cannot be carried out.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "app/scenario_commands.h"
#include "app/scenario_script.h"
#include "app/trace.h"

namespace eng {
class Input;
}

namespace tiara {

class PromoteStandIn;

class ScenarioRunner {
 public:
  using Output = std::function<void(const std::string& line)>;
  ScenarioRunner(GameHost& host, Trace& trace, Output out);
  ~ScenarioRunner();

  static constexpr int kBadScript = 2;
  // 0 when every expectation held, 1 otherwise; kBadScript when a command's arguments turned
  // out wrong for the running game (a point off its screen).
  int Run(const Script& script);
  // Where `shot` writes pictures (relative names are taken from here). Without a folder
  // `shot` draws and writes nothing and says so once.
  void SetShotsFolder(std::filesystem::path folder) { shots_ = std::move(folder); }
  void SkipShots() { shots_.reset(); }
  // Told of every command as it starts, with the game time (the readable timeline).
  using CommandEcho = std::function<void(const ScriptCommand& c, double game_seconds)>;
  void SetCommandEcho(CommandEcho echo) { echo_ = std::move(echo); }

 private:
  friend const std::vector<ScenarioCommand>& ScenarioCommands();
  friend const std::vector<ScenarioExpectation>& ScenarioExpectations();

  bool Exec(const ScriptCommand& c);
  // The commands, one each (the table in scenario_commands.cpp names them).
  bool Wait(const ScriptCommand& c);
  bool StepFrames(const ScriptCommand& c);
  bool UntilScene(const ScriptCommand& c);
  bool UntilActive(const ScriptCommand& c);
  bool Goto(const ScriptCommand& c);
  bool Key(const ScriptCommand& c);
  bool NativeAnswer(const ScriptCommand& c);
  bool NativeSend(const ScriptCommand& c);
  bool NativeMessage(const ScriptCommand& c);
  bool Focus(const ScriptCommand& c);
  bool TimeScale(const ScriptCommand& c);
  bool Shot(const ScriptCommand& c);
  bool Restart(const ScriptCommand& c);
  bool Expect(const ScriptCommand& c);
  // The script's finger (scenario_touch.cpp).
  bool Tap(const ScriptCommand& c);
  bool TapAt(const ScriptCommand& c);
  bool Press(const ScriptCommand& c);
  bool Release(const ScriptCommand& c);
  bool Drag(const ScriptCommand& c);
  bool DragAt(const ScriptCommand& c);
  bool Move(const ScriptCommand& c);
  bool MoveAt(const ScriptCommand& c);
  bool Sweep(const ScriptCommand& c);
  // The data folder, preferences and saved progress (scenario_data.cpp).
  bool SetPref(const ScriptCommand& c);
  bool WriteFile(const ScriptCommand& c);
  bool VideoSlot(const ScriptCommand& c);
  bool RaiseEvent(const ScriptCommand& c);
  void ExpectPref(const ScriptCommand& c);
  void ExpectFile(const ScriptCommand& c);
  void ExpectFileText(const ScriptCommand& c);
  // What the trace recorded (scenario_trace_checks.cpp).
  bool UntilLog(const ScriptCommand& c);
  bool UntilSound(const ScriptCommand& c);
  void ExpectLog(const ScriptCommand& c);
  void ExpectLogCount(const ScriptCommand& c);
  void ExpectNative(const ScriptCommand& c);
  void ExpectSound(const ScriptCommand& c);
  // The scene's objects (scenario_object_checks.cpp).
  void ExpectScene(const ScriptCommand& c);
  void ExpectPresence(const ScriptCommand& c);
  void ExpectLabel(const ScriptCommand& c);
  void ExpectSprite(const ScriptCommand& c);
  void ExpectAlpha(const ScriptCommand& c);
  void ExpectBar(const ScriptCommand& c);
  void ExpectTransform(const ScriptCommand& c);
  void ExpectChildren(const ScriptCommand& c);
  void ExpectAnim(const ScriptCommand& c);
  void ExpectState(const ScriptCommand& c);
  void ExpectTimeScale(const ScriptCommand& c);
  // Character models (scenario_characters.cpp).
  bool Dress(const ScriptCommand& c);
  bool Paint(const ScriptCommand& c);
  bool SaveMakeUp(const ScriptCommand& c);
  bool RoleFile(const ScriptCommand& c);
  // Widgets (scenario_widgets.cpp).
  bool Heart(const ScriptCommand& c);
  // Cross-promotion (scenario_promote.cpp).
  bool PromoteServe(const ScriptCommand& c);
  bool PromoteInit(const ScriptCommand& c);
  bool PromoteReport(const ScriptCommand& c);
  bool UntilHttp(const ScriptCommand& c);
  void ExpectPromote(const ScriptCommand& c);
  int HttpCount(const std::string& path) const;  // finished requests to the path so far
  // Links opened through the native layer (scenario_links.cpp).
  void ExpectLinksOpened(const ScriptCommand& c);

  bool TapPoint(const ScriptCommand& c, eng::Vec2 at);
  bool DragPoints(const ScriptCommand& c, eng::Vec2 from, eng::Vec2 to, double seconds);
  // Moves the held finger along the points (from where it is) at an even speed, a step a frame.
  bool MoveHeld(const ScriptCommand& c, const std::vector<eng::Vec2>& points, double seconds);
  // The first sound event from `from` on that plays KEY (a key or a clip path).
  std::optional<std::size_t> FindSound(const std::string& key, std::size_t from) const;
  bool PointOf(const ScriptCommand& c, const std::string& path, eng::Vec2& point);
  eng::Input& GameInput();
  void Frames(int n);
  bool RunUntil(const std::function<bool()>& done, float seconds);
  eng::Object* ResolvePath(const std::string& path) const;
  bool SceneIs(const std::string& name) const;
  bool Fail(const ScriptCommand& c, const std::string& message);
  bool BadArgument(const ScriptCommand& c, const std::string& message);
  bool ScreenPoint(const ScriptCommand& c, std::size_t index, eng::Vec2& point);
  void ExpectResult(const ScriptCommand& c, bool ok, const std::string& message);

  GameHost& host_;
  Trace& trace_;
  Output out_;
  CommandEcho echo_;
  std::optional<std::filesystem::path> shots_;
  bool shots_skipped_ = false;  // the note that no picture is written was given
  // The trace's readers (scenario_trace_checks.cpp). Natives, sounds and until-log match
  // after a cursor, whose events the trace holds from there on while a later line of the
  // script reads them; what lines ask of the whole run is tallied as events come.
  struct TraceCursor {
    std::size_t at = 0;              // trace index after the last match
    Trace::WatchId watch = -1;       // none: no line reads it (any more)
    std::size_t last_reader = 0;     // the index of the script's last line that reads it
  };
  void WatchTrace(const Script& script);
  void AfterLine(std::size_t line_index);  // lets go of the cursors no later line reads
  void Advance(TraceCursor& cursor, std::size_t to);
  void Tally(const nlohmann::json& event);
  void TallyHttp(const nlohmann::json& event);  // scenario_promote.cpp
  void TallyLink(const nlohmann::json& event);  // scenario_links.cpp
  void ReleaseTrace();
  TraceCursor native_cursor_;  // after the last matched `expect native`
  TraceCursor sound_cursor_;
  TraceCursor log_cursor_;     // after the last `until-log` match
  std::map<std::string, int> log_counts_;   // log lines containing each text that `expect log` asks about
  std::map<std::string, int> http_counts_;  // finished requests by path
  std::vector<std::string> links_opened_;   // "code \"param\"" of each
  int trace_listener_ = -1;
  std::unique_ptr<PromoteStandIn> stand_in_;
  int failures_ = 0;
  bool bad_script_ = false;
  bool held_ = false;  // `press` holds the script's finger until `release`
  eng::Vec2 held_at_;  // where the held finger is
};

}  // namespace tiara
