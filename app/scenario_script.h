#pragma once
// Scenario scripts: one command a line, `#` starts a comment, names with spaces in double
// quotes. Parsing checks every command's shape, so a bad script is refused before it runs.

#include <optional>
#include <string>
#include <vector>

namespace tiara {

struct ScriptCommand {
  int line = 0;
  std::string name;               // "wait", "tap", "expect", ...
  std::vector<std::string> args;  // the words after the name, quotes removed
};

struct ScriptError {
  int line = 0;
  std::string message;
  std::string Text() const { return "line " + std::to_string(line) + ": " + message; }
};

struct Script {
  std::vector<ScriptCommand> commands;
};

// Parses a whole script; the first fault found is returned as an error.
std::optional<Script> ParseScript(const std::string& text, ScriptError& error);

// Splits one line into words: blanks separate, double quotes group (inside them \" is a
// quote, \n a line break, \\ a backslash), `#` outside quotes ends the line. False on an
// open quote.
bool SplitWords(const std::string& line, std::vector<std::string>& words);

// The kinds of number a command takes; the parser refuses any other value with its line.
enum class NumberKind {
  Seconds,  // finite, 0 to kMaxScriptSeconds
  Frames,   // whole, 0 to kMaxScriptFrames
  Code,     // whole, within int
  Scale,    // finite, 0 or more
  Pixel,    // finite, within kMaxScriptPixel (the screen's bounds are checked at the point of use)
  Unit,     // finite, 0 to 1 (a texture coordinate, a fraction)
  Count,    // whole, 0 to kMaxScriptCount
  Real,     // finite, within kMaxScriptReal (a coordinate, a value)
  Tolerance,  // finite, 0 or more
};
inline constexpr double kMaxScriptSeconds = 3600;  // an hour of game time
inline constexpr int kMaxScriptFrames = 216000;    // as many frames
inline constexpr double kMaxScriptPixel = 1e6;
inline constexpr int kMaxScriptCount = 1000000000;
inline constexpr double kMaxScriptReal = 1e9;

// A number argument, or nullopt when the word is not one.
std::optional<double> ParseNumber(const std::string& word);

// Whether `word` is a number of that kind; false with a message ("<where>: '<word>' ...").
bool CheckNumber(const std::string& word, NumberKind kind, const std::string& where, std::string& message);

}  // namespace tiara
