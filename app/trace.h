#pragma once
// The event trace of a run: one JSON object a line, each with "frame", "t" (game seconds)
// and "kind", plus the kind's own fields.
//
// Every event goes to the file (when one is given) and to the listeners as it is added; in
// memory the trace holds only what a reader still needs. A reader says what that is with a
// watch: the events of one kind (or of every kind) from an index on. Events before every
// watch, and events no watch wants, are not held, so a long run's memory stays bounded by
// what its readers keep watching. Until ForgetTheStart() the trace holds every event (a
// reader that attaches after the game has started still sees the start).

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace tiara {

class Trace {
 public:
  // Writes to `path` when given.
  explicit Trace(const std::string& path = {});
  bool Ok() const { return !failed_; }

  // Adds "frame", "t" and "kind" to `fields` and records the event.
  void Add(std::uint64_t frame, float game_time, const std::string& kind, nlohmann::json fields);
  // The index the next event gets: how many were added so far.
  std::size_t End() const { return next_; }
  // The held events from index `from` on, in order, until `visit` gives false.
  void Visit(std::size_t from, const std::function<bool(std::size_t index, const nlohmann::json& event)>& visit) const;
  // How many events are held in memory now.
  std::size_t Held() const { return held_.size(); }

  using WatchId = int;
  // Keeps the events of `kind` (every kind when empty) from index `from` on.
  WatchId Watch(std::string kind, std::size_t from);
  // The watch's events from `from` on now (earlier ones may go).
  void MoveWatch(WatchId watch, std::size_t from);
  void Unwatch(WatchId watch);
  // Stops holding every event from the first (the watch the trace starts with).
  void ForgetTheStart() { Unwatch(kStartWatch); }

  // Told of every event as it is added (the readable timeline of `tiara play`).
  void SetEcho(std::function<void(const nlohmann::json&)> echo) { echo_ = std::move(echo); }
  // Told of every event as it is added, until Unlisten (for tallies that must see each once).
  int Listen(std::function<void(const nlohmann::json&)> listener);
  void Unlisten(int listener);
  // One readable line for an event: "  12  0.20s  scene  loaded Main".
  static std::string Describe(const nlohmann::json& event);
  // Whether the event's `field` is the string `text`, and whether it is of `kind`. Readers ask
  // these rather than compare a json value with a C string, which builds a temporary json that
  // GCC's -O3 array-bounds check misreads.
  static bool HasText(const nlohmann::json& event, std::string_view field, std::string_view text);
  static bool IsKind(const nlohmann::json& event, std::string_view kind) { return HasText(event, "kind", kind); }

 private:
  static constexpr WatchId kStartWatch = 0;
  struct HeldEvent {
    std::size_t index;
    std::string kind;
    nlohmann::json event;
  };
  struct Interest {
    std::string kind;
    std::size_t from;
  };
  bool Wanted(const std::string& kind) const;
  void DropUnwatched();

  std::ofstream out_;
  bool writing_ = false;
  bool failed_ = false;
  std::size_t next_ = 0;
  std::deque<HeldEvent> held_;
  std::map<WatchId, Interest> watches_;
  WatchId next_watch_ = kStartWatch + 1;
  std::map<int, std::function<void(const nlohmann::json&)>> listeners_;
  int next_listener_ = 0;
  std::function<void(const nlohmann::json&)> echo_;
};

}  // namespace tiara
