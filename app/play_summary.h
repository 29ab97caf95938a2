#pragma once
// The one-screen summary that ends a `tiara play` run: the scenes visited, what the princess
// and the prince wear, the hearts earned and held, the files in the data folder, the checks,
// and the time taken against the time played. It is gathered from the trace's events as they
// come (the trace need not keep them) and from the data folder at the end.

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tiara {

class PlaySummary {
 public:
  void Event(const nlohmann::json& event);
  // The summary's lines; `wall_seconds` is how long the whole run took.
  std::vector<std::string> Lines(const std::filesystem::path& data, double wall_seconds) const;
  void Write(std::FILE* out, const std::filesystem::path& data, double wall_seconds) const;

  double PlayedSeconds() const { return played_before_ + launch_seconds_; }

 private:
  std::vector<std::pair<std::string, int>> scenes_;  // in the order first visited, with visits
  std::map<std::string, std::string> looks_;         // a role's dress or hand key to its last value
  int reward_ = 0, earned_ = 0, held_ = 0;
  int checks_ = 0, failed_ = 0;
  double played_before_ = 0, launch_seconds_ = 0;  // game time of earlier launches, of this one
};

}  // namespace tiara
