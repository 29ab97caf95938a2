/*
 * Stamps events, writes them out, passes them to the echo and the listeners, and holds those some
 * watch wants. Indexes count every added event, held or not, so held_ may have gaps but stays
 * sorted, which Visit's search relies on. Moving or removing a watch is what drops held events,
 * and a later Watch cannot bring them back.
 */
#include "app/trace.h"

#include <algorithm>
#include <cstdio>

namespace tiara {

Trace::Trace(const std::string& path) {
  watches_[kStartWatch] = Interest{{}, 0};
  if (path.empty()) return;
  out_.open(path, std::ios::out | std::ios::trunc);
  // Without a path this stays false and Ok() is true; a path that cannot be opened makes Ok()
  // false.
  writing_ = true;
  failed_ = !out_;
}

void Trace::Add(std::uint64_t frame, float game_time, const std::string& kind, nlohmann::json fields) {
  // The event's own fields win over "frame", "t" and "kind"; they are moved, not copied.
  nlohmann::json event = fields.is_object() ? std::move(fields) : nlohmann::json::object();
  event.emplace("frame", frame);
  event.emplace("t", game_time);
  event.emplace("kind", kind);
  if (writing_ && out_) {
    // Invalid UTF-8 is replaced rather than thrown on, and the flush after each event keeps the
    // file current if the run stops abruptly.
    out_ << event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out_.flush();
    failed_ = failed_ || !out_;
  }
  if (echo_) echo_(event);
  // Listeners run before the index moves on, so End() still gives this event's own index and Visit
  // does not show it yet. A listener must not unlisten itself here: that erases the entry being
  // iterated.
  for (const auto& [id, listener] : listeners_) listener(event);
  const std::size_t index = next_++;
  if (Wanted(kind)) held_.push_back({index, kind, std::move(event)});
}

bool Trace::Wanted(const std::string& kind) const {
  return std::any_of(watches_.begin(), watches_.end(),
                     [&](const auto& w) { return w.second.kind.empty() || w.second.kind == kind; });
}

void Trace::Visit(std::size_t from, const std::function<bool(std::size_t, const nlohmann::json&)>& visit) const {
  // With 3, 7 and 9 held, a start of 5 begins at 7.
  auto at = std::lower_bound(held_.begin(), held_.end(), from,
                             [](const HeldEvent& h, std::size_t index) { return h.index < index; });
  for (; at != held_.end(); ++at)
    if (!visit(at->index, at->event)) return;
}

Trace::WatchId Trace::Watch(std::string kind, std::size_t from) {
  const WatchId id = next_watch_++;
  watches_[id] = Interest{std::move(kind), from};
  return id;
}

void Trace::MoveWatch(WatchId watch, std::size_t from) {
  auto it = watches_.find(watch);
  if (it == watches_.end()) return;
  it->second.from = from;
  DropUnwatched();
}

void Trace::Unwatch(WatchId watch) {
  watches_.erase(watch);
  DropUnwatched();
}

// Drops the held events before every watch, and those of kinds no watch wants any more.
void Trace::DropUnwatched() {
  // Starting from next_ means that with no watches left everything goes. With watches from 4 and
  // 9, events 0 to 3 are popped, and the pass below then checks the rest against each watch's kind
  // and start.
  std::size_t first = next_;
  for (const auto& [id, w] : watches_) first = std::min(first, w.from);
  while (!held_.empty() && held_.front().index < first) held_.pop_front();
  std::erase_if(held_, [&](const HeldEvent& h) {
    return std::none_of(watches_.begin(), watches_.end(), [&](const auto& w) {
      return h.index >= w.second.from && (w.second.kind.empty() || w.second.kind == h.kind);
    });
  });
}

int Trace::Listen(std::function<void(const nlohmann::json&)> listener) {
  const int id = next_listener_++;
  listeners_[id] = std::move(listener);
  return id;
}

void Trace::Unlisten(int listener) { listeners_.erase(listener); }

std::string Trace::Describe(const nlohmann::json& e) {
  char head[48];
  std::snprintf(head, sizeof head, "%6llu %8.2fs  ", static_cast<unsigned long long>(e.value("frame", 0ull)),
                e.value("t", 0.0));
  std::string line = head + e.value("kind", std::string("?"));
  for (auto& [key, value] : e.items()) {
    if (key == "frame" || key == "t" || key == "kind") continue;
    line += "  " + key + "=" + (value.is_string() ? value.get<std::string>() : value.dump());
  }
  return line;
}

bool Trace::HasText(const nlohmann::json& event, std::string_view field, std::string_view text) {
  // A field that is absent or not a string gives a null pointer, hence false instead of an
  // exception.
  const auto found = event.find(field);
  const auto* value = found == event.end() ? nullptr : found->get_ptr<const std::string*>();
  return value && *value == text;
}

}  // namespace tiara
