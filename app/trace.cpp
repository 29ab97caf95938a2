#include "app/trace.h"

#include <cstdio>

namespace tiara {

Trace::Trace(const std::string& path) {
  if (path.empty()) return;
  out_.open(path, std::ios::out | std::ios::trunc);
  writing_ = true;
  failed_ = !out_;
}

void Trace::Add(std::uint64_t frame, float game_time, const std::string& kind, nlohmann::json fields) {
  nlohmann::json event = {{"frame", frame}, {"t", game_time}, {"kind", kind}};
  for (auto& [key, value] : fields.items()) event[key] = value;
  if (writing_ && out_) {
    out_ << event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out_.flush();
    failed_ = failed_ || !out_;
  }
  if (echo_) echo_(event);
  events_.push_back(std::move(event));
}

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

}  // namespace tiara
