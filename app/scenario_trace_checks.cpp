// The scenario commands that read the event trace: log lines, native calls and sounds, and
// the waits for a log line or a sound. Native calls and sounds are matched after a cursor
// (the previous match), so consecutive lines check their order. The trace holds a cursor's
// events only while a later line of the script reads them, and what a line asks of the
// whole run (log lines containing a text, finished requests, links opened) is tallied as the
// events come, so a long run holds no more than its script still needs.

#include "app/scenario_runner.h"
#include "app/scenario_values.h"

namespace tiara {
namespace {

constexpr double kUntilSeconds = 30;
constexpr std::size_t kShownEvents = 8;

bool IsLogWith(const nlohmann::json& e, const std::string& text) {
  return Trace::IsKind(e, "log") && e["text"].get<std::string>().find(text) != std::string::npos;
}

bool IsSound(const nlohmann::json& e, const std::string& key) {
  return Trace::IsKind(e, "sound") && (e.value("key", "") == key || e.value("clip", "") == key);
}

// The sounds played from `from` on, for a message: "a, b, c" or "none".
std::string SoundsFrom(const Trace& trace, std::size_t from) {
  std::string list;
  std::size_t shown = 0, more = 0;
  trace.Visit(from, [&](std::size_t, const nlohmann::json& e) {
    if (!Trace::IsKind(e, "sound")) return true;
    if (shown == kShownEvents) {
      ++more;
      return true;
    }
    list += (shown++ ? ", " : "") + e.value("key", e.value("clip", std::string("?")));
    return true;
  });
  if (more) list += " and " + std::to_string(more) + " more";
  return list.empty() ? "none" : list;
}

// The wait of an until- command as its message names it.
std::string Seconds(const ScriptCommand& c, std::size_t i) {
  return (i < c.args.size() ? c.args[i] : std::to_string(static_cast<int>(kUntilSeconds))) + " s";
}

bool IsExpect(const ScriptCommand& c, std::initializer_list<std::string_view> what) {
  if (c.name != "expect" || c.args.empty()) return false;
  for (std::string_view w : what)
    if (c.args[0] == w) return true;
  return false;
}

}  // namespace

void ScenarioRunner::WatchTrace(const Script& script) {
  const auto& lines = script.commands;
  const auto watch = [&](TraceCursor& cursor, const char* kind, auto reads) {
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (reads(lines[i])) {
        if (cursor.watch < 0) cursor.watch = trace_.Watch(kind, cursor.at);
        cursor.last_reader = i;
      }
  };
  watch(native_cursor_, "native", [](const ScriptCommand& c) { return IsExpect(c, {"native", "no-native"}); });
  watch(sound_cursor_, "sound",
        [](const ScriptCommand& c) { return c.name == "until-sound" || IsExpect(c, {"sound", "no-sound"}); });
  watch(log_cursor_, "log", [](const ScriptCommand& c) { return c.name == "until-log"; });
  for (const ScriptCommand& c : lines)
    if (IsExpect(c, {"log", "log-count"}) && c.args.size() > 1) log_counts_.emplace(c.args[1], 0);
  // What happened before the script (the game's start) is still held: tallied first.
  trace_.Visit(0, [&](std::size_t, const nlohmann::json& e) {
    Tally(e);
    return true;
  });
  if (trace_listener_ < 0) trace_listener_ = trace_.Listen([this](const nlohmann::json& e) { Tally(e); });
  trace_.ForgetTheStart();
}

void ScenarioRunner::Tally(const nlohmann::json& e) {
  if (Trace::IsKind(e, "log")) {
    const std::string& text = e["text"].get_ref<const std::string&>();
    for (auto& [wanted, count] : log_counts_) count += text.find(wanted) != std::string::npos;
  }
  TallyHttp(e);
  TallyLink(e);
}

void ScenarioRunner::AfterLine(std::size_t line_index) {
  for (TraceCursor* cursor : {&native_cursor_, &sound_cursor_, &log_cursor_})
    if (cursor->watch >= 0 && line_index >= cursor->last_reader) {
      trace_.Unwatch(cursor->watch);
      cursor->watch = -1;
    }
}

void ScenarioRunner::Advance(TraceCursor& cursor, std::size_t to) {
  cursor.at = to;
  if (cursor.watch >= 0) trace_.MoveWatch(cursor.watch, to);
}

void ScenarioRunner::ReleaseTrace() {
  if (trace_listener_ >= 0) trace_.Unlisten(trace_listener_);
  trace_listener_ = -1;
  for (TraceCursor* cursor : {&native_cursor_, &sound_cursor_, &log_cursor_})
    if (cursor->watch >= 0) trace_.Unwatch(cursor->watch);
}

std::optional<std::size_t> ScenarioRunner::FindSound(const std::string& key, std::size_t from) const {
  std::optional<std::size_t> match;
  trace_.Visit(from, [&](std::size_t i, const nlohmann::json& e) {
    if (IsSound(e, key)) match = i;
    return !match;
  });
  return match;
}

void ScenarioRunner::ExpectLog(const ScriptCommand& c) {
  ExpectResult(c, log_counts_[c.args[1]] > 0, "expected a log line containing \"" + c.args[1] + "\", found none");
}

void ScenarioRunner::ExpectLogCount(const ScriptCommand& c) {
  const int wanted = static_cast<int>(NumberArg(c, 2, 0));
  const int count = log_counts_[c.args[1]];
  ExpectResult(c, count == wanted,
               "expected " + c.args[2] + " log lines containing \"" + c.args[1] + "\", found " + std::to_string(count));
}

void ScenarioRunner::ExpectNative(const ScriptCommand& c) {
  const auto& a = c.args;
  const bool wanted = a[0] == "native";
  const int code = static_cast<int>(NumberArg(c, 1, 0));
  std::optional<std::size_t> match;
  std::string match_param;
  std::string calls;  // what was called with that code instead
  trace_.Visit(native_cursor_.at, [&](std::size_t i, const nlohmann::json& e) {
    if (!Trace::IsKind(e, "native") || !Trace::HasText(e, "dir", "out") || e["code"] != code) return true;
    const std::string& param = e["param"].get_ref<const std::string&>();
    calls += std::string(calls.empty() ? ", found it with " : ", ") + "\"" + param + "\"";
    if (!match && !(wanted && a.size() > 2 && param != a[2])) {
      match = i;
      match_param = param;
    }
    return true;
  });
  if (!wanted) {
    ExpectResult(c, !match, match ? "found a native call " + a[1] + " with \"" + match_param + "\"" : "");
    return;
  }
  const std::string call = "a native call " + a[1] + (a.size() > 2 ? " \"" + a[2] + "\"" : std::string());
  ExpectResult(c, match.has_value(),
               "expected " + call + " after the previous match" + (calls.empty() ? ", found none" : calls));
  if (match) Advance(native_cursor_, *match + 1);
}

void ScenarioRunner::ExpectSound(const ScriptCommand& c) {
  const std::optional<std::size_t> match = FindSound(c.args[1], sound_cursor_.at);
  if (c.args[0] == "no-sound") {
    ExpectResult(c, !match, "the sound " + c.args[1] + " was played");
    return;
  }
  ExpectResult(c, match.has_value(),
               "expected the sound " + c.args[1] + " after the previous match, found " +
                   SoundsFrom(trace_, sound_cursor_.at));
  if (match) Advance(sound_cursor_, *match + 1);
}

bool ScenarioRunner::UntilLog(const ScriptCommand& c) {
  const std::string& text = c.args[0];
  std::size_t seen = log_cursor_.at;  // each frame looks only at what is new
  std::optional<std::size_t> match;
  const auto logged = [&] {
    trace_.Visit(seen, [&](std::size_t i, const nlohmann::json& e) {
      if (IsLogWith(e, text)) match = i;
      return !match;
    });
    seen = trace_.End();
    return match.has_value();
  };
  if (RunUntil(logged, static_cast<float>(NumberArg(c, 1, kUntilSeconds)))) {
    Advance(log_cursor_, *match + 1);
    return true;
  }
  std::string last;
  trace_.Visit(log_cursor_.at, [&](std::size_t, const nlohmann::json& e) {
    if (Trace::IsKind(e, "log")) last = e["text"].get<std::string>();
    return true;
  });
  return Fail(c, "no log line containing \"" + text + "\" was written within " + Seconds(c, 1) +
                     (last.empty() ? std::string(" (nor any other)") : " (the last: \"" + last + "\")"));
}

bool ScenarioRunner::UntilSound(const ScriptCommand& c) {
  const std::string& key = c.args[0];
  std::optional<std::size_t> match;
  std::size_t seen = sound_cursor_.at;  // each frame looks only at what is new
  const auto played = [&] {
    match = FindSound(key, seen);
    seen = trace_.End();
    return match.has_value();
  };
  if (RunUntil(played, static_cast<float>(NumberArg(c, 1, kUntilSeconds)))) {
    Advance(sound_cursor_, *match + 1);
    return true;
  }
  return Fail(c, "the sound " + key + " was not played within " + Seconds(c, 1) + " (played since the previous match: " +
                     SoundsFrom(trace_, sound_cursor_.at) + ")");
}

}  // namespace tiara
