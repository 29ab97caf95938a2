/*
 * Turns script commands and trace events into timed lines on one stream. Command prints the
 * script's side and counts actions in acts_; Event words the game's side and hands it to GameLine,
 * which prints a line or counts it in shown_. A preference waits in pending_pref_ for its save, so
 * both paths write it out before printing anything newer. Flush has to come last, or a held
 * preference and the current scene's counts are never printed.
 */
#include "app/timeline.h"

#include <cctype>
#include <string_view>

#include "app/trace.h"

namespace tiara {
namespace {

bool IsCheckOrWait(const std::string& name) {
  return name == "wait" || name == "frames" || name == "expect" || name.starts_with("until-");
}

bool IsMove(const std::string& name) { return name == "move" || name == "move-at" || name == "sweep"; }

std::string Quoted(const std::string& word) {
  return word.find_first_of(" \t\n") == std::string::npos ? word : "\"" + word + "\"";
}

std::string Text(const nlohmann::json& value) {
  return value.is_string() ? value.get<std::string>() : value.dump();
}

std::string Field(const nlohmann::json& e, const char* key) {
  const auto it = e.find(key);
  return it == e.end() ? std::string() : Text(*it);
}

std::string Seconds(double t) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2fs", t);
  return text;
}

bool IsLoadingScene(const std::string& name) { return name.starts_with("Loading"); }

bool IsNativeQuery(const nlohmann::json& e) {
  return e.value("kind", "") == "native" && e.value("dir", "") == "out" && e.contains("answer");
}

// The host's log echoes every void native call ("android_callaction_void: 13, param:") right
// after the native event itself.
bool EchoesNativeCall(const nlohmann::json& e) {
  return e.value("kind", "") == "log" && e.value("text", "").starts_with("android_callaction_");
}

std::string Describe(const nlohmann::json& e) {
  const std::string kind = e.value("kind", "?");
  if (kind == "scene") return e.value("event", "") + " " + e.value("name", "");
  if (kind == "pref") return "pref " + e.value("key", "") + " = " + Field(e, "value");
  if (kind == "sound") {
    std::string line = "sound " + e.value("clip", "");
    if (e.contains("key")) line += " (" + Field(e, "key") + ")";
    return e.value("loop", false) ? line + ", looping" : line;
  }
  if (kind == "log") return e.value("level", "info") == "info" ? e.value("text", "") : e.value("level", "") + ": " + e.value("text", "");
  if (kind == "file") return "file " + e.value("event", "") + " " + e.value("path", "");
  if (kind == "native") {
    std::string line = std::string(e.value("dir", "") == "in" ? "native in " : "native call ") + Field(e, "code");
    const std::string param = Field(e, "param");
    if (!param.empty()) line += " (" + param + ")";
    if (e.contains("answer")) line += " -> " + Field(e, "answer");
    return line;
  }
  if (kind == "expect") return "expect at line " + Field(e, "line") + " failed: " + e.value("message", "");
  // Any other kind as the trace names its fields.
  const std::string full = Trace::Describe(e);
  // The trace's line opens with frame and time; cutting at the kind drops them, since Line prints
  // the time itself.
  const std::size_t at = full.find(kind);
  return at == std::string::npos ? full : full.substr(at);
}

}  // namespace

void Timeline::Line(double t, const std::string& who, const std::string& text) {
  std::fprintf(out_, "%9.2fs  %-5s  %s\n", t, who.c_str(), text.c_str());
}

void Timeline::Command(const ScriptCommand& c, double game_seconds) {
  // Leaving before WritePendingPref keeps a preference held across a wait, so a save that follows
  // can still join it.
  if (IsCheckOrWait(c.name)) return;
  WritePendingPref();
  if (IsMove(c.name)) {
    ++moves_;
    return;
  }
  std::string text = c.name == "shot" ? "picture" : c.name;
  for (const std::string& a : c.args) text += " " + Quoted(a);
  // Press, move, move, release ends as "release (after 2 moves of the finger)".
  if (c.name == "release" && moves_ > 0) text += " (after " + std::to_string(moves_) + (moves_ == 1 ? " move" : " moves") + " of the finger)";
  if (c.name == "press" || c.name == "release") moves_ = 0;
  // Neither a picture nor a finger move raises acts_, so repeated game lines keep folding through
  // them.
  if (c.name != "shot") ++acts_;
  Line(game_seconds, c.name == "shot" ? "demo" : "child", text);
}

void Timeline::Event(const nlohmann::json& e) {
  const std::string kind = e.value("kind", "");
  const double t = e.value("t", 0.0);
  last_t_ = t;
  if (kind == "pref") {
    // A write followed by its save is one line.
    if (pending_pref_ && e.value("saved", false) && (*pending_pref_)["key"] == e["key"] &&
        (*pending_pref_)["value"] == e["value"] && !pending_pref_->value("saved", false)) {
      // The joined line takes the save's time; the held event must itself be unsaved, so two saved
      // ones are not joined.
      GameLine(t, Describe(e) + " (saved)", false, false);
      pending_pref_.reset();
      return;
    }
    WritePendingPref();
    pending_pref_ = e;
    return;
  }
  WritePendingPref();
  if (kind == "expect" && e.value("ok", true)) return;
  if (EchoesNativeCall(e)) return;
  if (kind == "scene") {
    const std::string name = e.value("name", "");
    // The counts go out ahead of the request's own line, and also for a loading scene, whose line
    // is then skipped.
    if (e.value("event", "") == "requested") WriteFolded(t);
    if (IsLoadingScene(name) || e.value("event", "") == "unloaded") return;
  }
  GameLine(t, Describe(e), IsNativeQuery(e), kind == "file");
}

void Timeline::GameLine(double t, const std::string& text, bool poll, bool exact) {
  // A count or a time that changes from line to line (a bubble count, a timer) is a repeat.
  std::string shape;
  // "bubbles 12" and "bubbles 13" share the shape "bubbles "; file lines keep their digits, so
  // level1 and level2 stay apart.
  for (char ch : text)
    if (exact || !std::isdigit(static_cast<unsigned char>(ch))) shape += ch;
  auto [it, fresh] = shown_.try_emplace(shape, Folded{0, 0, 0, 0, text});
  Folded& f = it->second;
  // After a new action, a repeat that is no poll is printed again, while the count gathered so far
  // stays.
  if (!fresh && (poll || f.acts == acts_)) {
    // A line printed at 1 s and repeated at 2, 3 and 4 s is told as 3 more from 2.00s to 4.00s.
    if (f.more++ == 0) f.first = t;
    f.last = t;
    return;
  }
  f.acts = acts_;
  Line(t, "game", text);
}

void Timeline::WritePendingPref() {
  if (!pending_pref_) return;
  // The line keeps the time of the write, which may be earlier than the event that pushes it out.
  const nlohmann::json e = std::move(*pending_pref_);
  pending_pref_.reset();
  GameLine(e.value("t", 0.0), Describe(e) + (e.value("saved", false) ? " (saved)" : ""), false, false);
}

void Timeline::WriteFolded(double t) {
  // The map orders these lines by shape, not by time.
  for (const auto& [shape, f] : shown_) {
    if (f.more == 0) continue;
    Line(t, "game", f.text + "  [" + std::to_string(f.more) + " more from " + Seconds(f.first) + " to " + Seconds(f.last) + "]");
  }
  shown_.clear();
}

void Timeline::Flush() {
  WritePendingPref();
  WriteFolded(last_t_);
  std::fflush(out_);
}

}  // namespace tiara
