#include "app/scenario_script.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>
#include <unordered_map>

namespace tiara {
namespace {

// The shape of each command: how many words may follow it, and which must be numbers of
// which kind.
struct Shape {
  int min_args;
  int max_args;
  std::vector<std::pair<int, NumberKind>> numeric;  // argument index, kind
};

constexpr auto kSeconds = NumberKind::Seconds;
constexpr auto kPixel = NumberKind::Pixel;

const std::unordered_map<std::string, Shape>& Shapes() {
  static const std::unordered_map<std::string, Shape> shapes = {
      {"wait", {1, 1, {{0, kSeconds}}}},
      {"frames", {1, 1, {{0, NumberKind::Frames}}}},
      {"until-scene", {1, 2, {{1, kSeconds}}}},
      {"until-active", {1, 2, {{1, kSeconds}}}},
      {"tap", {1, 1, {}}},
      {"tap-at", {2, 2, {{0, kPixel}, {1, kPixel}}}},
      {"press", {1, 1, {}}},
      {"release", {0, 0, {}}},
      {"drag", {3, 4, {{3, kSeconds}}}},  // PATH to PATH [S]
      {"drag-at", {5, 6, {{0, kPixel}, {1, kPixel}, {3, kPixel}, {4, kPixel}, {5, kSeconds}}}},  // X1 Y1 to X2 Y2 [S]
      {"goto", {1, 1, {}}},
      {"key", {1, 1, {}}},
      {"native-answer", {2, 2, {{0, NumberKind::Code}}}},
      {"native-send", {1, 1, {}}},
      {"native-message", {1, 1, {}}},
      {"focus", {1, 1, {}}},
      {"time-scale", {1, 1, {{0, NumberKind::Scale}}}},
      {"shot", {1, 1, {}}},
      {"restart", {0, 0, {}}},
      {"set-pref", {3, 3, {}}},  // KEY = VALUE: written and saved, as the game would save it
      {"expect", {1, 8, {}}},
  };
  return shapes;
}

// What each kind of number may be. The runner converts them to frames, codes and points,
// so a value outside these would be undefined there or would run for ever.
bool CheckNumber(const std::string& word, NumberKind kind, const std::string& where, std::string& message) {
  const std::optional<double> value = ParseNumber(word);
  auto refuse = [&](const std::string& why) {
    message = where + ": '" + word + "' " + why;
    return false;
  };
  if (!value) return refuse("is not a number");
  if (!std::isfinite(*value)) return refuse("is not a finite number");
  const double v = *value;
  switch (kind) {
    case NumberKind::Seconds:
      if (v < 0 || v > kMaxScriptSeconds)
        return refuse("is not a time from 0 to " + std::to_string(static_cast<int>(kMaxScriptSeconds)) + " seconds");
      return true;
    case NumberKind::Frames:
      if (v != std::floor(v) || v < 0 || v > kMaxScriptFrames)
        return refuse("is not a whole number of frames from 0 to " + std::to_string(kMaxScriptFrames));
      return true;
    case NumberKind::Code:
      if (v != std::floor(v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return refuse("is not a whole number that a native code can be");
      return true;
    case NumberKind::Scale:
      if (v < 0) return refuse("is not a time scale (0 or more)");
      return true;
    case NumberKind::Pixel:
      // The screen's own bounds are checked when the point is used.
      if (std::abs(v) > kMaxScriptPixel) return refuse("is not a point on any screen");
      return true;
  }
  return true;
}

bool CheckExpect(const ScriptCommand& c, std::string& message) {
  const auto& a = c.args;
  const std::string& what = a[0];
  auto count = [&](std::size_t lo, std::size_t hi) {
    if (a.size() < lo || a.size() > hi) {
      message = "expect " + what + " takes " + std::to_string(lo - 1) +
                (hi > lo ? " to " + std::to_string(hi - 1) : std::string()) + " argument(s)";
      return false;
    }
    return true;
  };
  if (what == "scene" || what == "active" || what == "inactive" || what == "missing" || what == "file" ||
      what == "no-file" || what == "sound" || what == "no-sound" || what == "log")
    return count(2, 2);
  if (what == "label") return count(3, 3);
  if (what == "native" || what == "no-native") {
    if (!count(2, what == "native" ? 3 : 2)) return false;
    if (!ParseNumber(a[1])) return message = "expect " + what + " needs a numeric code", false;
    return CheckNumber(a[1], NumberKind::Code, "expect " + what, message);
  }
  if (what == "pref") {
    if (a.size() == 3 && a[2] == "absent") return true;
    if (a.size() == 4 && a[2] == "=") return true;
    message = "expect pref takes KEY = VALUE or KEY absent";
    return false;
  }
  message = "unknown expectation '" + what + "'";
  return false;
}

bool CheckCommand(const ScriptCommand& c, std::string& message) {
  auto it = Shapes().find(c.name);
  if (it == Shapes().end()) return message = "unknown command '" + c.name + "'", false;
  const Shape& shape = it->second;
  int n = static_cast<int>(c.args.size());
  if (n < shape.min_args || n > shape.max_args) {
    message = c.name + " takes " + std::to_string(shape.min_args) +
              (shape.max_args > shape.min_args ? " to " + std::to_string(shape.max_args) : std::string()) +
              " argument(s), not " + std::to_string(n);
    return false;
  }
  for (const auto& [i, kind] : shape.numeric)
    if (i < n && !CheckNumber(c.args[static_cast<std::size_t>(i)], kind, c.name, message)) return false;
  if ((c.name == "drag" && c.args[1] != "to") || (c.name == "drag-at" && c.args[2] != "to"))
    return message = c.name + " is written with 'to' between its ends", false;
  if (c.name == "key" && c.args[0] != "back" && c.args[0] != "menu")
    return message = "key takes back or menu", false;
  if (c.name == "set-pref" && c.args[1] != "=") return message = "set-pref is written KEY = VALUE", false;
  if (c.name == "focus" && c.args[0] != "lost" && c.args[0] != "gained")
    return message = "focus takes lost or gained", false;
  if (c.name == "expect") return CheckExpect(c, message);
  return true;
}

}  // namespace

bool SplitWords(const std::string& line, std::vector<std::string>& words) {
  words.clear();
  std::string word;
  bool in_word = false, quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char ch = line[i];
    if (quoted) {
      if (ch == '\\' && i + 1 < line.size() && line[i + 1] == '"') {
        word += '"';
        ++i;
      } else if (ch == '"') {
        quoted = false;
      } else {
        word += ch;
      }
      continue;
    }
    if (ch == '#') break;
    if (ch == '"') {
      quoted = in_word = true;
    } else if (ch == ' ' || ch == '\t' || ch == '\r') {
      if (in_word) words.push_back(std::move(word));
      word.clear();
      in_word = false;
    } else {
      word += ch;
      in_word = true;
    }
  }
  if (quoted) return false;
  if (in_word) words.push_back(std::move(word));
  return true;
}

std::optional<double> ParseNumber(const std::string& word) {
  double value = 0;
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, value);
  if (ec != std::errc() || ptr != end || word.empty()) return std::nullopt;
  return value;
}

std::optional<Script> ParseScript(const std::string& text, ScriptError& error) {
  Script script;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  std::vector<std::string> words;
  while (std::getline(in, line)) {
    ++number;
    if (!SplitWords(line, words)) {
      error = {number, "a double quote is not closed"};
      return std::nullopt;
    }
    if (words.empty()) continue;
    ScriptCommand c{number, words[0], {words.begin() + 1, words.end()}};
    std::string message;
    if (!CheckCommand(c, message)) {
      error = {number, message};
      return std::nullopt;
    }
    script.commands.push_back(std::move(c));
  }
  return script;
}

}  // namespace tiara
