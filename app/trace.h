#pragma once
// The event trace of a run: one JSON object a line, each with "frame", "t" (game seconds)
// and "kind", plus the kind's own fields.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace tiara {

class Trace {
 public:
  // Writes to `path` when given; keeps every event in memory either way (for expects).
  explicit Trace(const std::string& path = {});
  bool Ok() const { return !failed_; }

  // Adds "frame", "t" and "kind" to `fields` and records the event.
  void Add(std::uint64_t frame, float game_time, const std::string& kind, nlohmann::json fields);
  const std::vector<nlohmann::json>& Events() const { return events_; }
  // Told of every event as it is added (the readable timeline of `tiara play`).
  void SetEcho(std::function<void(const nlohmann::json&)> echo) { echo_ = std::move(echo); }
  // One readable line for an event: "  12  0.20s  scene  loaded Main".
  static std::string Describe(const nlohmann::json& event);

 private:
  std::ofstream out_;
  bool writing_ = false;
  bool failed_ = false;
  std::vector<nlohmann::json> events_;
  std::function<void(const nlohmann::json&)> echo_;
};

}  // namespace tiara
