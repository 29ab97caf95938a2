#pragma once
// The readable timeline `tiara play` prints: what the script's child did (taps, drags, keys)
// and what the game answered (scenes, sounds, saves, native calls), one line each, with the
// repeating noise folded. A line the game already printed in this scene (its numbers aside)
// is counted instead unless the child has acted since; a native query with the same answer
// (a poll) is counted even then; the counts are told, one line each, when the scene changes.
// A preference written and then saved is one line; the log line that only echoes a native
// call is left out. The trace keeps every event as it was.

#include <nlohmann/json.hpp>

#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include "app/scenario_script.h"

namespace tiara {

class Timeline {
 public:
  explicit Timeline(std::FILE* out) : out_(out) {}

  // A script command as it starts, at that game time (waits and checks are not shown).
  void Command(const ScriptCommand& c, double game_seconds);
  // A trace event as it is recorded.
  void Event(const nlohmann::json& event);
  // Writes what is still held (a pending preference, the folded queries).
  void Flush();

 private:
  struct Folded {
    double first = 0, last = 0;
    int more = 0;      // times seen after the line that was printed
    int acts = 0;      // the child's actions when it was last printed
    std::string text;  // the line printed
  };

  void Line(double t, const std::string& who, const std::string& text);
  // Prints the game's line unless it repeats one (digits aside, unless `exact`) to fold.
  void GameLine(double t, const std::string& text, bool poll, bool exact);
  void WritePendingPref();
  void WriteFolded(double t);

  std::FILE* out_;
  std::optional<nlohmann::json> pending_pref_;
  // The lines already shown in this scene.
  std::map<std::string, Folded> shown_;
  int acts_ = 0;   // the child's actions so far
  double last_t_ = 0;
  int moves_ = 0;  // finger moves since the last press
};

}  // namespace tiara
