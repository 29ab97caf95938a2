#include "app/trace.h"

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
  events_.push_back(std::move(event));
}

}  // namespace tiara
