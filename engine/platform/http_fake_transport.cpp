#include "engine/platform/http_fake_transport.h"

namespace eng {

void FakeHttpTransport::SetReply(HttpMethod method, std::string url, FakeHttpReply reply) {
  replies_[{method, std::move(url)}] = std::move(reply);
}

HttpTransferId FakeHttpTransport::Start(HttpTransferSpec spec) {
  HttpTransferId id = next_id_++;
  Active active;
  auto it = replies_.find({spec.method, spec.url});
  if (it != replies_.end()) {
    active.reply = it->second;
  } else {
    active.reply.network_error =
        "no fake reply for " + std::string(HttpMethodName(spec.method)) + " " + spec.url;
  }
  records_.push_back({spec.method, std::move(spec.url), std::move(spec.headers), std::move(spec.body),
                      spec.redirect_limit});
  active_.emplace(id, std::move(active));
  return id;
}

void FakeHttpTransport::Cancel(HttpTransferId id) { active_.erase(id); }

std::vector<HttpTransferEvent> FakeHttpTransport::Pump(double) {
  ++pump_count_;
  std::vector<HttpTransferEvent> events;
  for (auto it = active_.begin(); it != active_.end();) {
    Active& active = it->second;
    const int delay = active.reply.delay_pumps;
    ++active.pumps_done;
    if (delay == FakeHttpReply::kNever) {
      ++it;
      continue;
    }
    if (active.pumps_done <= delay) {
      events.push_back({it->first, static_cast<double>(active.pumps_done) / (delay + 1.0), false, {}});
      ++it;
      continue;
    }
    HttpTransferEvent event{it->first, 1, true, {}};
    if (!active.reply.network_error.empty()) {
      event.reply.network_error = active.reply.network_error;
    } else {
      event.reply.status = active.reply.status;
      event.reply.headers = active.reply.headers;
      event.reply.body = active.reply.body;
    }
    events.push_back(std::move(event));
    it = active_.erase(it);
  }
  return events;
}

}  // namespace eng
