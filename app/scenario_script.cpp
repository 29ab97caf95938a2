/*
 * Turns script text into a list of checked commands. ParseScript takes the text line by line, has
 * SplitWords cut each line into words, and keeps a command only after CheckScenarioCommand accepts
 * it. The first fault ends the parse with its line number, so a caller gets a whole script or
 * none. CheckNumber stands on ParseNumber and words the refusal for a value outside its kind's
 * range.
 */
#include "app/scenario_script.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

#include "app/scenario_commands.h"

namespace tiara {

// Quotes may open in the middle of a word: a"b c"d is the single word "ab cd". On false, `words`
// still holds the words finished before the open quote.
bool SplitWords(const std::string& line, std::vector<std::string>& words) {
  words.clear();
  std::string word;
  bool in_word = false, quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char ch = line[i];
    if (quoted) {
      // \" is a quote, \n a line break and \\ a backslash inside quotes: a file's text fits
      // on one line. Any other backslash stands for itself.
      const char next = i + 1 < line.size() ? line[i + 1] : '\0';
      // At the end of the line `next` is '\0', so a last backslash is kept as text. \t in quotes
      // stays a backslash and a t.
      if (ch == '\\' && (next == '"' || next == 'n' || next == '\\')) {
        word += next == 'n' ? '\n' : next;
        ++i;
      } else if (ch == '"') {
        quoted = false;
      } else {
        word += ch;
      }
      // Skips the tests below, so blanks and # inside quotes are plain text.
      continue;
    }
    if (ch == '#') break;
    if (ch == '"') {
      // Setting in_word here makes "" count as an empty word instead of vanishing.
      quoted = in_word = true;
    } else if (ch == ' ' || ch == '\t' || ch == '\r') {
      if (in_word) words.push_back(std::move(word));
      // The move above leaves `word` unspecified, so it must be cleared before reuse.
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
  // The whole word must be used up: "12px" stops at p and is refused.
  if (ec != std::errc() || ptr != end || word.empty()) return std::nullopt;
  return value;
}

// The runner converts these to frames, codes and points, so a value outside them would be
// undefined there or would run for ever.
bool CheckNumber(const std::string& word, NumberKind kind, const std::string& where, std::string& message) {
  const std::optional<double> value = ParseNumber(word);
  auto refuse = [&](const std::string& why) {
    message = where + ": '" + word + "' " + why;
    return false;
  };
  if (!value) return refuse("is not a number");
  // from_chars reads "inf" and "nan" as numbers. NaN would pass the range tests below, since every
  // comparison with it is false.
  if (!std::isfinite(*value)) return refuse("is not a finite number");
  const double v = *value;
  switch (kind) {
    case NumberKind::Seconds:
      if (v < 0 || v > kMaxScriptSeconds)
        return refuse("is not a time from 0 to " + std::to_string(static_cast<int>(kMaxScriptSeconds)) + " seconds");
      return true;
    case NumberKind::Frames:
      // The value decides, not the spelling: 1e2 passes as 100, 1.5 is refused.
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
    case NumberKind::Unit:
      if (v < 0 || v > 1) return refuse("is not a number from 0 to 1");
      return true;
    case NumberKind::Count:
      if (v != std::floor(v) || v < 0 || v > kMaxScriptCount)
        return refuse("is not a whole number from 0 to " + std::to_string(kMaxScriptCount));
      return true;
    case NumberKind::Real:
      if (std::abs(v) > kMaxScriptReal) return refuse("is out of range (at most 1e9 either way)");
      return true;
    case NumberKind::Tolerance:
      if (v < 0) return refuse("is not a tolerance (0 or more)");
      return true;
  }
  return true;
}

std::optional<Script> ParseScript(const std::string& text, ScriptError& error) {
  Script script;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  std::vector<std::string> words;
  while (std::getline(in, line)) {
    // Counted before blank and comment lines are skipped, so errors give the line's place in the
    // text.
    ++number;
    if (!SplitWords(line, words)) {
      error = {number, "a double quote is not closed"};
      return std::nullopt;
    }
    if (words.empty()) continue;
    // The empty check above keeps words[0] and begin() + 1 valid.
    ScriptCommand c{number, words[0], {words.begin() + 1, words.end()}};
    std::string message;
    if (!CheckScenarioCommand(c, message)) {
      error = {number, message};
      return std::nullopt;
    }
    script.commands.push_back(std::move(c));
  }
  return script;
}

}  // namespace tiara
