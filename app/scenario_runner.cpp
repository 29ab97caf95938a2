/*
 * Carries out a script one command at a time. Run sets up the trace readers, then Exec finds each
 * command by name in a table and calls the member function it names. A command that returns false
 * ends the run, while a failed `expect` goes through ExpectResult, which records it and lets the
 * script go on. Waiting commands advance the game through Frames, which also acts on the game's
 * wish to quit. The game can therefore stop in the middle of a command, and code that runs after a
 * wait has to ask Running() before it touches the runtime.
 */
#include "app/scenario_runner.h"

#include "app/promote_stand_in.h"
#include "app/scenario_commands.h"
#include "app/scenario_values.h"
#include "app/screen_shot.h"
#include "engine/input/input.h"
#include "engine/scene/scenes.h"
#include "framework/scene_flow/loading_scene.h"
#include "framework/scene_flow/p_base.h"

namespace tiara {

// The host and the trace are held by reference and must outlive the runner, whose destructor still
// lets go of the trace.
ScenarioRunner::ScenarioRunner(GameHost& host, Trace& trace, Output out)
    : host_(host), trace_(trace), out_(std::move(out)) {}

int ScenarioRunner::Run(const Script& script) {
  // Comes before the first command, so that events it causes are already seen.
  WatchTrace(script);
  for (std::size_t i = 0; i < script.commands.size(); ++i) {
    if (!Exec(script.commands[i])) {
      ++failures_;
      break;
    }
    AfterLine(i);
  }
  // Tested first because a bad argument also counts as a failure: the result is then 2, not 1.
  if (bad_script_) return kBadScript;
  return failures_ == 0 ? 0 : 1;
}

// Returns false so that a command can report and stop in one return. It does not touch failures_;
// Run adds the one for the stopped command.
bool ScenarioRunner::Fail(const ScriptCommand& c, const std::string& message) {
  out_("line " + std::to_string(c.line) + ": " + c.name + ": " + message);
  return false;
}

bool ScenarioRunner::BadArgument(const ScriptCommand& c, const std::string& message) {
  bad_script_ = true;
  return Fail(c, message);
}

// May run fewer than n frames: it ends as soon as the game is no longer running. Zero or less runs
// none.
void ScenarioRunner::Frames(int n) {
  for (int i = 0; i < n && host_.Running(); ++i) {
    host_.Step(kScenarioFrame);
    if (host_.QuitRequested()) {
      out_("the game quit");
      host_.Quit();
    }
  }
}

// The condition is tried before the first frame, so one that already holds costs no game time. It
// is called only while the game runs, so it may use the runtime freely.
bool ScenarioRunner::RunUntil(const std::function<bool()>& done, float seconds) {
  const int limit = FramesFor(seconds);
  for (int i = 0; i <= limit; ++i) {
    if (host_.Running() && done()) return true;
    if (!host_.Running()) return false;
    Frames(1);
  }
  return false;
}

bool ScenarioRunner::SceneIs(const std::string& name) const {
  auto& scenes = eng::Scenes::Of(const_cast<GameHost&>(host_).rt());
  // A scene change through the loading scene is under way while that scene is loaded, until
  // its cover is lifted and until the new scene base has seen it and lowered its touch blocker.
  const PBase* scene_base = PBase::Instance();
  // A scene without a scene base has no touch blocker to wait for, so the last test passes for it.
  return scenes.ActiveSceneName() == name && !scenes.Busy() && !scenes.FindLoaded("LoadingScene") &&
         !LoadingScene::IsLoading() && (!scene_base || scene_base->HasLoaded());
}

// "//Name" searches by name through the runtime. Otherwise the first part names a root:
// "Canvas/Panel/Ok" gives the root "Canvas" and the rest "Panel/Ok". When several roots share the
// name, the next is tried if the rest is not found below one. Null when nothing matches or the
// game is not running.
eng::Object* ScenarioRunner::ResolvePath(const std::string& path) const {
  if (!host_.Running()) return nullptr;
  eng::Runtime& rt = const_cast<GameHost&>(host_).rt();
  if (path.rfind("//", 0) == 0) return rt.Find(path.substr(2));
  auto slash = path.find('/');
  std::string root = path.substr(0, slash);
  std::string rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
  for (eng::Object* r : rt.Roots())
    if (r->GetName() == root)
      if (eng::Object* o = r->FindPath(rest)) return o;
  return nullptr;
}

bool ScenarioRunner::Exec(const ScriptCommand& c) {
  const ScenarioCommand* command = FindScenarioCommand(c.name);
  if (!command) return Fail(c, "unknown command");
  // Commands marked as needing the game rely on this test and use the runtime without asking again
  // at their start.
  if (command->needs_game && !host_.Running()) return Fail(c, "the game is no longer running");
  if (echo_) echo_(c, host_.Running() ? host_.rt().GetClock().Time() : 0.0);
  return (this->*command->run)(c);
}

bool ScenarioRunner::Restart(const ScriptCommand&) {
  // The held finger belongs to the game being ended; the new one starts with no finger down.
  held_ = false;
  host_.Kill();
  host_.Launch();
  return true;
}

bool ScenarioRunner::NativeAnswer(const ScriptCommand& c) {
  // "-" stores an entry without a value, which means no answer. That differs from having no entry,
  // where the desktop layer answers.
  host_.NativeOverrides()[static_cast<int>(NumberArg(c, 0, 0))] =
      c.args[1] == "-" ? std::nullopt : std::optional(c.args[1]);
  return true;
}

bool ScenarioRunner::Wait(const ScriptCommand& c) {
  Frames(FramesFor(NumberArg(c, 0, 0)));
  return true;
}

bool ScenarioRunner::StepFrames(const ScriptCommand& c) {
  Frames(static_cast<int>(NumberArg(c, 0, 0)));
  return true;
}

bool ScenarioRunner::UntilScene(const ScriptCommand& c) {
  const std::string& name = c.args[0];
  if (RunUntil([&] { return SceneIs(name); }, static_cast<float>(NumberArg(c, 1, 30)))) {
    Frames(1);  // the scene's first frame: starts and layout have run, as before any touch
    return true;
  }
  return Fail(c, "the scene " + name + " was not reached (the active scene is \"" +
                     (host_.Running() ? eng::Scenes::Of(host_.rt()).ActiveSceneName() : std::string("none")) + "\")");
}

bool ScenarioRunner::UntilActive(const ScriptCommand& c) {
  const std::string& path = c.args[0];
  // The path is resolved afresh on each try, so the object may be created, or replaced, during the
  // wait.
  if (RunUntil([&] { eng::Object* o = ResolvePath(path); return o && o->ActiveInHierarchy(); },
               static_cast<float>(NumberArg(c, 1, 30))))
    return true;
  return Fail(c, path + " did not become active");
}

bool ScenarioRunner::Goto(const ScriptCommand& c) {
  // Exactly as a button of the loaded scene would: its scene base's GotoScene.
  eng::Runtime& rt = host_.rt();
  // The first component whose type has the method is used, and what the call returns becomes the
  // command's result.
  for (eng::Component* comp : rt.FindComponents<eng::Component>())
    if (comp->Type().FindMethod("GotoScene")) return rt.CallMethod(comp, "GotoScene", c.args[0], true);
  return Fail(c, "the loaded scene has no scene base to change scenes with");
}

bool ScenarioRunner::NativeSend(const ScriptCommand& c) {
  host_.Native().Post("Native_Callback", c.args[0]);
  return true;
}

bool ScenarioRunner::NativeMessage(const ScriptCommand& c) {
  host_.Native().Post(c.args[0], "");
  return true;
}

bool ScenarioRunner::Focus(const ScriptCommand& c) {
  host_.rt().SetFocus(c.args[0] == "gained");
  return true;
}

bool ScenarioRunner::TimeScale(const ScriptCommand& c) {
  host_.rt().GetClock().SetTimeScale(static_cast<float>(NumberArg(c, 0, 1)));
  return true;
}

bool ScenarioRunner::Key(const ScriptCommand& c) {
  GameInput().TapKey(c.args[0] == "back" ? eng::key::kBack : eng::key::kMenu);
  Frames(2);
  return true;
}

eng::Input& ScenarioRunner::GameInput() { return host_.rt().Service<eng::Input>(); }

bool ScenarioRunner::Shot(const ScriptCommand& c) {
  if (!shots_) {
    if (!shots_skipped_) out_("shots are not written: no folder for them was given (--shots FOLDER)");
    shots_skipped_ = true;
    // True, so a script with shots runs to its end without a folder.
    return true;
  }
  std::string error;
  if (!WriteScreenShot(host_.rt(), *shots_, c.args[0], error)) return Fail(c, error);
  return true;
}

void ScenarioRunner::ExpectResult(const ScriptCommand& c, bool ok, const std::string& message) {
  // Passed checks are recorded too, with an empty message. Frame and time are 0 once the game has
  // stopped, since there is no clock to ask.
  trace_.Add(host_.Running() ? host_.rt().GetClock().FrameCount() : 0,
             host_.Running() ? host_.rt().GetClock().Time() : 0.0f, "expect",
             {{"line", c.line}, {"ok", ok}, {"message", ok ? std::string() : message}});
  if (!ok) {
    ++failures_;
    out_("line " + std::to_string(c.line) + ": expect " + c.args[0] + " failed: " + message);
  }
}

bool ScenarioRunner::Expect(const ScriptCommand& c) {
  const ScenarioExpectation* expectation = FindScenarioExpectation(c.args[0]);
  if (!expectation) return Fail(c, "unknown expectation");
  // A stopped game is a failed expectation, not a stopped script: later lines still run. Only an
  // unknown expectation ends the run here.
  if (expectation->needs_game && !host_.Running())
    ExpectResult(c, false, "the game is no longer running");
  else
    (this->*expectation->run)(c);
  return true;
}

}  // namespace tiara
