#include "app/scenario_runner.h"

#include <cmath>

#include "app/promote_stand_in.h"
#include "app/scenario_commands.h"
#include "app/screen_points.h"
#include "app/screen_shot.h"
#include "engine/canvas/canvas_text.h"
#include "engine/input/input.h"
#include "engine/math/float_text.h"
#include "engine/platform/files.h"
#include "engine/platform/preferences.h"
#include "engine/render/screen.h"
#include "engine/scene/scenes.h"
#include "engine/ui/ui_label.h"
#include "framework/scene_flow/loading_scene.h"
#include "framework/scene_flow/p_base.h"

namespace tiara {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kScriptFinger = 0;

int FramesFor(double seconds) { return std::max(0, static_cast<int>(std::lround(seconds / kFrame))); }

std::string PrefText(const eng::PrefValue& v) {
  if (const int* i = std::get_if<int>(&v)) return std::to_string(*i);
  if (const float* f = std::get_if<float>(&v)) return eng::FloatToText(*f);
  return std::get<std::string>(v);
}

// A number argument the script's parse has checked, or the fallback when it was left out.
double NumberArg(const ScriptCommand& c, std::size_t i, double fallback) {
  return i < c.args.size() ? *ParseNumber(c.args[i]) : fallback;
}

}  // namespace

ScenarioRunner::ScenarioRunner(GameHost& host, Trace& trace, Output out)
    : host_(host), trace_(trace), out_(std::move(out)) {}

int ScenarioRunner::Run(const Script& script) {
  for (const ScriptCommand& c : script.commands)
    if (!Exec(c)) {
      ++failures_;
      break;
    }
  if (bad_script_) return kBadScript;
  return failures_ == 0 ? 0 : 1;
}

bool ScenarioRunner::Fail(const ScriptCommand& c, const std::string& message) {
  out_("line " + std::to_string(c.line) + ": " + c.name + ": " + message);
  return false;
}

bool ScenarioRunner::BadArgument(const ScriptCommand& c, const std::string& message) {
  bad_script_ = true;
  return Fail(c, message);
}

void ScenarioRunner::Frames(int n) {
  for (int i = 0; i < n && host_.Running(); ++i) {
    host_.Step(kFrame);
    if (host_.QuitRequested()) {
      out_("the game quit");
      host_.Quit();
    }
  }
}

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
  return scenes.ActiveSceneName() == name && !scenes.Busy() && !scenes.FindLoaded("LoadingScene") &&
         !LoadingScene::IsLoading() && (!scene_base || scene_base->HasLoaded());
}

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
  if (command->needs_game && !host_.Running()) return Fail(c, "the game is no longer running");
  return (this->*command->run)(c);
}

bool ScenarioRunner::Restart(const ScriptCommand&) {
  held_ = false;
  host_.Kill();
  host_.Launch();
  return true;
}

bool ScenarioRunner::NativeAnswer(const ScriptCommand& c) {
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
  if (RunUntil([&] { eng::Object* o = ResolvePath(path); return o && o->ActiveInHierarchy(); },
               static_cast<float>(NumberArg(c, 1, 30))))
    return true;
  return Fail(c, path + " did not become active");
}

bool ScenarioRunner::Goto(const ScriptCommand& c) {
  // Exactly as a button of the loaded scene would: its scene base's GotoScene.
  eng::Runtime& rt = host_.rt();
  for (eng::Component* comp : rt.FindComponents<eng::Component>())
    if (comp->Type().FindMethod("GotoScene")) return rt.CallMethod(comp, "GotoScene", c.args[0], true);
  return Fail(c, "the loaded scene has no scene base to change scenes with");
}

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

bool ScenarioRunner::Shot(const ScriptCommand& c) {
  if (!shots_) {
    if (!shots_skipped_) out_("shots are not written: no folder for them was given (--shots FOLDER)");
    shots_skipped_ = true;
    return true;
  }
  std::string error;
  if (!WriteScreenShot(host_.rt(), *shots_, c.args[0], error)) return Fail(c, error);
  return true;
}

bool ScenarioRunner::PointOf(const ScriptCommand& c, const std::string& path, eng::Vec2& point) {
  eng::Object* o = ResolvePath(path);
  if (!o) return Fail(c, "no object at " + path);
  if (!o->ActiveInHierarchy()) return Fail(c, path + " is not active");
  auto p = ScreenPointOf(*o);
  if (!p) return Fail(c, "no camera shows " + path);
  point = *p;
  return true;
}

bool ScenarioRunner::ScreenPoint(const ScriptCommand& c, std::size_t first, eng::Vec2& point) {
  point = eng::Vec2(static_cast<float>(NumberArg(c, first, 0)), static_cast<float>(NumberArg(c, first + 1, 0)));
  const eng::Screen& screen = host_.rt().Service<eng::Screen>();
  if (point.x < 0 || point.y < 0 || point.x >= static_cast<float>(screen.Width()) ||
      point.y >= static_cast<float>(screen.Height()))
    return BadArgument(c, "the point " + c.args[first] + " " + c.args[first + 1] + " is off the screen (" +
                              std::to_string(screen.Width()) + " x " + std::to_string(screen.Height()) + " pixels)");
  return true;
}

eng::Input& ScenarioRunner::GameInput() { return host_.rt().Service<eng::Input>(); }

bool ScenarioRunner::Key(const ScriptCommand& c) {
  GameInput().TapKey(c.args[0] == "back" ? eng::key::kBack : eng::key::kMenu);
  Frames(2);
  return true;
}

bool ScenarioRunner::Release(const ScriptCommand& c) {
  if (!held_) return Fail(c, "no touch is held");
  GameInput().ReleaseTouch(kScriptFinger);
  held_ = false;
  Frames(1);
  return true;
}

bool ScenarioRunner::Press(const ScriptCommand& c) {
  eng::Vec2 at;
  if (!PointOf(c, c.args[0], at)) return false;
  if (held_) return Fail(c, "a touch is still held (release it first)");
  GameInput().PressTouch(kScriptFinger, at);
  held_ = true;
  Frames(1);
  return true;
}

bool ScenarioRunner::Tap(const ScriptCommand& c) {
  eng::Vec2 at;
  return PointOf(c, c.args[0], at) && TapPoint(c, at);
}

bool ScenarioRunner::TapAt(const ScriptCommand& c) {
  eng::Vec2 at;
  return ScreenPoint(c, 0, at) && TapPoint(c, at);
}

bool ScenarioRunner::TapPoint(const ScriptCommand& c, eng::Vec2 at) {
  if (held_) return Fail(c, "a touch is still held (release it first)");
  GameInput().PressTouch(kScriptFinger, at);
  Frames(1);
  GameInput().ReleaseTouch(kScriptFinger);
  Frames(1);
  return true;
}

bool ScenarioRunner::Drag(const ScriptCommand& c) {
  eng::Vec2 from, to;
  if (!PointOf(c, c.args[0], from) || !PointOf(c, c.args[2], to)) return false;
  return DragPoints(c, from, to, NumberArg(c, 3, 0.5));
}

bool ScenarioRunner::DragAt(const ScriptCommand& c) {
  eng::Vec2 from, to;
  if (!ScreenPoint(c, 0, from) || !ScreenPoint(c, 3, to)) return false;
  return DragPoints(c, from, to, NumberArg(c, 5, 0.5));
}

bool ScenarioRunner::DragPoints(const ScriptCommand& c, eng::Vec2 from, eng::Vec2 to, double seconds) {
  if (held_) return Fail(c, "a touch is still held (release it first)");
  // Press, move in steps over the drag's time, release.
  eng::Input& input = GameInput();
  const int steps = std::max(1, FramesFor(seconds));
  input.PressTouch(kScriptFinger, from);
  Frames(1);
  for (int i = 1; i <= steps; ++i) {
    input.MoveTouch(kScriptFinger, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    Frames(1);
  }
  input.ReleaseTouch(kScriptFinger);
  Frames(1);
  return true;
}

void ScenarioRunner::ExpectResult(const ScriptCommand& c, bool ok, const std::string& message) {
  trace_.Add(host_.Running() ? host_.rt().GetClock().FrameCount() : 0,
             host_.Running() ? host_.rt().GetClock().Time() : 0.0f, "expect",
             {{"line", c.line}, {"ok", ok}, {"message", ok ? std::string() : message}});
  if (!ok) {
    ++failures_;
    out_("line " + std::to_string(c.line) + ": expect " + c.args[0] + " failed: " + message);
  }
}

bool ScenarioRunner::Expect(const ScriptCommand& c) {
  const auto& a = c.args;
  const std::string& what = a[0];
  const auto& events = trace_.Events();
  if (what == "http-count" || what == "file-count") {
    ExpectPromote(c);
    return true;
  }
  if (what == "links-opened") {
    ExpectLinksOpened(c);
    return true;
  }
  if (what == "log") {
    bool found = false;
    for (const auto& e : events)
      if (e["kind"] == "log" && e["text"].get<std::string>().find(a[1]) != std::string::npos) found = true;
    ExpectResult(c, found, found ? "" : "expected a log line containing \"" + a[1] + "\", found none");
    return true;
  }
  if (what == "native" || what == "no-native") {
    const int code = static_cast<int>(*ParseNumber(a[1]));
    std::optional<std::size_t> match;
    for (std::size_t i = native_cursor_; i < events.size() && !match; ++i) {
      const auto& e = events[i];
      if (e["kind"] != "native" || e["dir"] != "out" || e["code"] != code) continue;
      if (what == "native" && a.size() > 2 && e["param"] != a[2]) continue;
      match = i;
    }
    if (what == "native") {
      std::string wanted = "a native call " + a[1] + (a.size() > 2 ? " \"" + a[2] + "\"" : std::string());
      ExpectResult(c, match.has_value(), match ? "" : "expected " + wanted + " after the previous match, found none");
      if (match) native_cursor_ = *match + 1;
    } else {
      ExpectResult(c, !match, match ? "found a native call " + a[1] + " with \"" +
                                          events[*match]["param"].get<std::string>() + "\""
                                    : "");
    }
    return true;
  }
  if (what == "sound" || what == "no-sound") {
    std::optional<std::size_t> match;
    for (std::size_t i = sound_cursor_; i < events.size() && !match; ++i) {
      const auto& e = events[i];
      if (e["kind"] == "sound" && (e.value("key", "") == a[1] || e.value("clip", "") == a[1])) match = i;
    }
    if (what == "sound") {
      ExpectResult(c, match.has_value(), match ? "" : "expected the sound " + a[1] + " after the previous match");
      if (match) sound_cursor_ = *match + 1;
    } else {
      ExpectResult(c, !match, match ? "the sound " + a[1] + " was played" : "");
    }
    return true;
  }
  if (!host_.Running()) {
    ExpectResult(c, false, "the game is no longer running");
    return true;
  }
  eng::Runtime& rt = host_.rt();
  if (what == "scene") {
    std::string active = eng::Scenes::Of(rt).ActiveSceneName();
    ExpectResult(c, active == a[1], "expected the scene " + a[1] + ", found \"" + active + "\"");
  } else if (what == "active" || what == "inactive" || what == "missing") {
    eng::Object* o = ResolvePath(a[1]);
    std::string found = !o ? "missing" : o->ActiveInHierarchy() ? "active" : "inactive";
    ExpectResult(c, found == what, "expected " + a[1] + " " + what + ", found it " + found);
  } else if (what == "pref") {
    auto* prefs = rt.GetServices().Find<eng::Preferences>();
    std::optional<eng::PrefValue> saved = prefs ? prefs->SavedValue(a[1]) : std::nullopt;
    std::string found = saved ? "\"" + PrefText(*saved) + "\"" : std::string("absent");
    if (a[2] == "absent")
      ExpectResult(c, !saved, "expected " + a[1] + " absent, found " + found);
    else
      ExpectResult(c, saved && PrefText(*saved) == a[3], "expected " + a[1] + " = \"" + a[3] + "\", found " + found);
  } else if (what == "file" || what == "no-file") {
    auto path = eng::SafeJoin(host_.Options().data_dir, a[1]);
    bool exists = path && std::filesystem::is_regular_file(*path);
    ExpectResult(c, exists == (what == "file"),
                 (what == "file" ? "expected the file " : "expected no file ") + a[1] + " in the data folder");
  } else {  // label
    eng::Object* o = ResolvePath(a[1]);
    std::optional<std::string> text;
    if (o)
      if (auto* label = o->GetComponent<eng::UiLabel>()) text = label->Text();
    if (o && !text)
      if (auto* canvas_text = o->GetComponent<eng::CanvasText>()) text = canvas_text->GetText();
    std::string found = !o ? "no object" : text ? "\"" + *text + "\"" : std::string("no label");
    ExpectResult(c, text && *text == a[2], "expected " + a[1] + " to show \"" + a[2] + "\", found " + found);
  }
  return true;
}

}  // namespace tiara
