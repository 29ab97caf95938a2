/*
 * Plays back replies set beforehand instead of using a network. Start copies the reply for the
 * exact method and URL into active_ and records the request; Pump then turns active transfers into
 * progress and finish events. Delays are counted in pumps and the wait argument is ignored, so
 * nothing sleeps.
 */
#include "engine/platform/http_fake_transport.h"

#include <fstream>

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
    // A missing reply does not fail Start; it reaches the caller as a network error from a later
    // Pump.
    active.reply.network_error =
        "no fake reply for " + std::string(HttpMethodName(spec.method)) + " " + spec.url;
  }
  active.max_reply_bytes = spec.max_reply_bytes;
  active.reply_file = spec.reply_file;
  // The lookup and the error text read spec.url, so they must come before this move.
  records_.push_back({spec.method, std::move(spec.url), std::move(spec.headers), std::move(spec.body),
                      spec.redirect_limit});
  active_.emplace(id, std::move(active));
  return id;
}

void FakeHttpTransport::Cancel(HttpTransferId id) { active_.erase(id); }

// The transport's own rules on what arrived: the byte limit, then the reply file.
void FakeHttpTransport::Deliver(const Active& active, HttpTransferReply& reply) {
  // A body of exactly the limit passes, and a limit of 0 means none.
  if (active.max_reply_bytes > 0 && reply.body.size() > active.max_reply_bytes) {
    reply = {};
    reply.network_error = ReplyTooLargeError(active.max_reply_bytes);
    return;
  }
  if (active.reply_file.empty()) return;
  std::ofstream out(active.reply_file, std::ios::binary | std::ios::trunc);
  out.write(reply.body.data(), static_cast<std::streamsize>(reply.body.size()));
  // Closed before the check, so that a failure to flush buffered bytes is noticed too.
  out.close();
  if (!out) reply.network_error = "cannot write the reply file '" + active.reply_file.string() + "'";
  reply.body.clear();
}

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
    // With a delay of 2, the first two pumps report 1/3 and 2/3 and the third finishes; with 0 the
    // first pump finishes.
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
    if (event.reply.network_error.empty()) Deliver(active, event.reply);
    events.push_back(std::move(event));
    it = active_.erase(it);
  }
  return events;
}

}  // namespace eng
