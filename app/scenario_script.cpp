#include "app/scenario_script.h"

#include <charconv>
#include <sstream>

#include "app/scenario_commands.h"

namespace tiara {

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
    if (!CheckScenarioCommand(c, message)) {
      error = {number, message};
      return std::nullopt;
    }
    script.commands.push_back(std::move(c));
  }
  return script;
}

}  // namespace tiara
