// The scenario commands that read the event trace: log lines, native calls and sounds, and
// the waits for a log line or a sound. Native calls and sounds are matched after a cursor
// (the previous match), so consecutive lines check their order.

#include "app/scenario_runner.h"
#include "app/scenario_values.h"

namespace tiara {
namespace {

constexpr double kUntilSeconds = 30;
constexpr std::size_t kShownEvents = 8;

// Compares the event's kind as a string: comparing the json value with a C string builds a
// temporary json, which GCC's -O3 array-bounds check misreads.
bool KindIs(const nlohmann::json& e, std::string_view kind) {
  const auto found = e.find("kind");
  const auto* text = found == e.end() ? nullptr : found->get_ptr<const std::string*>();
  return text && *text == kind;
}

bool IsLogWith(const nlohmann::json& e, const std::string& text) {
  return KindIs(e, "log") && e["text"].get<std::string>().find(text) != std::string::npos;
}

bool IsSound(const nlohmann::json& e, const std::string& key) {
  return KindIs(e, "sound") && (e.value("key", "") == key || e.value("clip", "") == key);
}

// The sounds played from `from` on, for a message: "a, b, c" or "none".
std::string SoundsFrom(const std::vector<nlohmann::json>& events, std::size_t from) {
  std::string list;
  std::size_t shown = 0, more = 0;
  for (std::size_t i = from; i < events.size(); ++i) {
    if (!KindIs(events[i], "sound")) continue;
    if (shown == kShownEvents) {
      ++more;
      continue;
    }
    list += (shown++ ? ", " : "") + events[i].value("key", events[i].value("clip", std::string("?")));
  }
  if (more) list += " and " + std::to_string(more) + " more";
  return list.empty() ? "none" : list;
}

// The wait of an until- command as its message names it.
std::string Seconds(const ScriptCommand& c, std::size_t i) {
  return (i < c.args.size() ? c.args[i] : std::to_string(static_cast<int>(kUntilSeconds))) + " s";
}

}  // namespace

std::optional<std::size_t> ScenarioRunner::FindSound(const std::string& key, std::size_t from) const {
  const auto& events = trace_.Events();
  for (std::size_t i = from; i < events.size(); ++i)
    if (IsSound(events[i], key)) return i;
  return std::nullopt;
}

void ScenarioRunner::ExpectLog(const ScriptCommand& c) {
  bool found = false;
  for (const auto& e : trace_.Events()) found = found || IsLogWith(e, c.args[1]);
  ExpectResult(c, found, "expected a log line containing \"" + c.args[1] + "\", found none");
}

void ScenarioRunner::ExpectLogCount(const ScriptCommand& c) {
  const int wanted = static_cast<int>(NumberArg(c, 2, 0));
  int count = 0;
  for (const auto& e : trace_.Events()) count += IsLogWith(e, c.args[1]);
  ExpectResult(c, count == wanted,
               "expected " + c.args[2] + " log lines containing \"" + c.args[1] + "\", found " + std::to_string(count));
}

void ScenarioRunner::ExpectNative(const ScriptCommand& c) {
  const auto& a = c.args;
  const auto& events = trace_.Events();
  const bool wanted = a[0] == "native";
  const int code = static_cast<int>(NumberArg(c, 1, 0));
  std::optional<std::size_t> match;
  for (std::size_t i = native_cursor_; i < events.size() && !match; ++i) {
    const auto& e = events[i];
    if (!KindIs(e, "native") || e["dir"] != "out" || e["code"] != code) continue;
    if (wanted && a.size() > 2 && e["param"] != a[2]) continue;
    match = i;
  }
  if (!wanted) {
    ExpectResult(c, !match,
                 match ? "found a native call " + a[1] + " with \"" + events[*match]["param"].get<std::string>() + "\""
                       : "");
    return;
  }
  std::string calls;  // what was called with that code instead
  for (std::size_t i = native_cursor_; i < events.size(); ++i)
    if (KindIs(events[i], "native") && events[i]["dir"] == "out" && events[i]["code"] == code)
      calls += std::string(calls.empty() ? ", found it with " : ", ") + "\"" + events[i]["param"].get<std::string>() + "\"";
  const std::string call = "a native call " + a[1] + (a.size() > 2 ? " \"" + a[2] + "\"" : std::string());
  ExpectResult(c, match.has_value(),
               "expected " + call + " after the previous match" + (calls.empty() ? ", found none" : calls));
  if (match) native_cursor_ = *match + 1;
}

void ScenarioRunner::ExpectSound(const ScriptCommand& c) {
  const std::optional<std::size_t> match = FindSound(c.args[1], sound_cursor_);
  if (c.args[0] == "no-sound") {
    ExpectResult(c, !match, "the sound " + c.args[1] + " was played");
    return;
  }
  ExpectResult(c, match.has_value(),
               "expected the sound " + c.args[1] + " after the previous match, found " +
                   SoundsFrom(trace_.Events(), sound_cursor_));
  if (match) sound_cursor_ = *match + 1;
}

bool ScenarioRunner::UntilLog(const ScriptCommand& c) {
  const std::string& text = c.args[0];
  const auto& events = trace_.Events();
  std::size_t seen = log_cursor_;
  std::optional<std::size_t> match;
  const auto logged = [&] {
    for (; seen < events.size() && !match; ++seen)
      if (IsLogWith(events[seen], text)) match = seen;
    return match.has_value();
  };
  if (RunUntil(logged, static_cast<float>(NumberArg(c, 1, kUntilSeconds)))) {
    log_cursor_ = *match + 1;
    return true;
  }
  std::string last;
  for (std::size_t i = events.size(); i-- > log_cursor_ && last.empty();)
    if (KindIs(events[i], "log")) last = events[i]["text"].get<std::string>();
  return Fail(c, "no log line containing \"" + text + "\" was written within " + Seconds(c, 1) +
                     (last.empty() ? std::string(" (nor any other)") : " (the last: \"" + last + "\")"));
}

bool ScenarioRunner::UntilSound(const ScriptCommand& c) {
  const std::string& key = c.args[0];
  std::optional<std::size_t> match;
  std::size_t seen = sound_cursor_;  // each frame looks only at what is new
  const auto played = [&] {
    match = FindSound(key, seen);
    seen = trace_.Events().size();
    return match.has_value();
  };
  if (RunUntil(played, static_cast<float>(NumberArg(c, 1, kUntilSeconds)))) {
    sound_cursor_ = *match + 1;
    return true;
  }
  return Fail(c, "the sound " + key + " was not played within " + Seconds(c, 1) + " (played since the previous match: " +
                     SoundsFrom(trace_.Events(), sound_cursor_) + ")");
}

}  // namespace tiara
