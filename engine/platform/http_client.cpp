/*
 * Takes each request from Send to one recorded outcome over an HttpTransport, with running_
 * holding the transfers still in flight. Send either ends a request on the spot or starts a
 * transfer; Pump and SendBlocking then pass the transport's events to Apply and let ExpireTimeouts
 * end what took too long. Endings all go through Finish, and an entry leaves running_ before the
 * listener hears of it, so a listener may send or cancel without breaking a loop over that map.
 */
#include "engine/platform/http_client.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <string_view>

#include "engine/core/check.h"

namespace eng {
namespace {

// The longest single wait of the blocking form, so that its limit is checked often.
constexpr double kBlockingPollSeconds = 0.05;

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", seconds);
  return text;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::ranges::equal(text.substr(0, prefix.size()), prefix, [](unsigned char a, unsigned char b) {
           return std::tolower(a) == std::tolower(b);
         });
}

bool NeedsNetwork(std::string_view url) {
  return StartsWithIgnoringCase(url, "http://") || StartsWithIgnoringCase(url, "https://");
}

// A header reaches the wire as "name: value\r\n", so a line break in either, or a colon or
// blank in the name, would let the caller's text forge further headers.
bool IsSafeHeader(const HttpHeader& header) {
  if (header.name.empty()) return false;
  // Read as unsigned, bytes from 0x80 up pass; as signed char they would be negative and fall
  // under the blank test.
  for (unsigned char c : header.name)
    if (c <= ' ' || c == ':' || c == 0x7f) return false;
  // The length 3 is given because a literal taken by itself would end at the NUL and leave it out
  // of the search.
  return header.value.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

}  // namespace

double HttpClient::SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

HttpClient::HttpClient(std::unique_ptr<HttpTransport> transport, Clock clock)
    : transport_(std::move(transport)), clock_(std::move(clock)) {}

HttpClient::~HttpClient() {
  auto running = std::move(running_);
  running_.clear();
  for (auto& [id, entry] : running) {
    transport_->Cancel(id);
    Finish(*entry.request, HttpResult::NetworkError, "cancelled: the HTTP client was destroyed", false);
  }
}

bool HttpClient::Send(const std::shared_ptr<HttpRequest>& request) {
  if (!Check(request != nullptr, "HttpClient::Send: no request")) return false;
  if (!Check(!request->sent_, "HTTP request to '" + request->url_ + "' was sent twice")) return false;
  HttpRequest& r = *request;
  // Set before the refusals below, so a refused request also counts as sent and cannot be sent
  // again. Those refusals still return true: the request has its outcome, and false is kept for
  // misuse.
  r.sent_ = true;

  for (const HttpHeader& header : r.headers_) {
    if (!IsSafeHeader(header)) {
      Finish(r, HttpResult::NetworkError, "refused unsafe header '" + header.name + "'");
      return true;
    }
  }
  const bool network = NeedsNetwork(r.url_);
  if (!network && !r.local_files_allowed_) {
    Finish(r, HttpResult::NetworkError, "refused the address '" + r.url_ + "': only http and https are fetched");
    return true;
  }
  if (reachability_ == NetworkReachability::None && network) {
    Finish(r, HttpResult::NetworkError, "network not reachable");
    return true;
  }
  HttpTransferId id = transport_->Start({r.method_, r.url_, r.headers_, r.body_, r.RedirectLimit(), r.max_reply_bytes_,
                                         r.reply_file_, r.low_speed_bytes_, r.low_speed_seconds_,
                                         r.local_files_allowed_});
  running_.emplace(id, Running{request, clock_(), r.Timeout()});
  return true;
}

void HttpClient::Pump() {
  // Replies go first, so one that arrived in this pump wins over a timeout that has also passed.
  Apply(transport_->Pump(0));
  ExpireTimeouts();
}

HttpResult HttpClient::SendBlocking(const std::shared_ptr<HttpRequest>& request, double real_time_limit_seconds) {
  if (!Send(request)) return request ? request->Result() : HttpResult::NetworkError;
  const double start = clock_();
  const bool limited = real_time_limit_seconds > 0;
  while (!request->IsDone()) {
    // The wait is cut to the nearest deadline: with a limit of 0.12 s and 0.1 s gone it is 0.02,
    // not 0.05. A deadline already passed gives a negative wait, which the 0.001 floor below turns
    // into a short one.
    double wait = kBlockingPollSeconds;
    if (limited) wait = std::min(wait, start + real_time_limit_seconds - clock_());
    if (request->Timeout() > 0) wait = std::min(wait, start + request->Timeout() - clock_());
    Apply(transport_->Pump(std::max(wait, 0.001)));
    ExpireTimeouts();
    if (!request->IsDone() && limited && clock_() - start > real_time_limit_seconds) {
      if (Drop(*request))
        Finish(*request, HttpResult::NetworkError,
               "no reply within the blocking limit of " + Seconds(real_time_limit_seconds) + " s");
    }
  }
  return request->Result();
}

void HttpClient::Cancel(const std::shared_ptr<HttpRequest>& request) {
  if (request && Drop(*request)) Finish(*request, HttpResult::NetworkError, "cancelled");
}

bool HttpClient::Drop(const HttpRequest& request) {
  auto it = std::ranges::find_if(running_, [&](const auto& entry) { return entry.second.request.get() == &request; });
  if (it == running_.end()) return false;
  transport_->Cancel(it->first);
  running_.erase(it);
  return true;
}

void HttpClient::Apply(std::vector<HttpTransferEvent> events) {
  for (HttpTransferEvent& event : events) {
    auto it = running_.find(event.id);
    // An earlier event in this batch may have run a listener that cancelled this transfer.
    if (it == running_.end()) continue;
    HttpRequest& request = *it->second.request;
    if (!event.finished) {
      request.progress_ = std::max(request.progress_, static_cast<float>(std::clamp(event.progress, 0.0, 1.0)));
      continue;
    }
    // Taken out first: the listener may send more requests.
    std::shared_ptr<HttpRequest> keep = std::move(it->second.request);
    running_.erase(it);
    FinishWithReply(*keep, std::move(event.reply));
  }
}

void HttpClient::ExpireTimeouts() {
  const double now = clock_();
  // Collected first and finished after the loop, because a listener may call Send or Cancel and so
  // change running_ under the iterator. A timeout of 0 or less never expires.
  std::vector<std::pair<std::shared_ptr<HttpRequest>, double>> expired;
  for (auto it = running_.begin(); it != running_.end();) {
    const Running& entry = it->second;
    if (entry.timeout > 0 && now - entry.started_at > entry.timeout) {
      transport_->Cancel(it->first);
      expired.push_back({std::move(it->second.request), entry.timeout});
      it = running_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& [request, timeout] : expired)
    Finish(*request, HttpResult::NetworkError, "timed out after " + Seconds(timeout) + " s");
}

void HttpClient::FinishWithReply(HttpRequest& request, HttpTransferReply reply) {
  // What arrived is kept whatever the outcome: callers log the status and body of failures.
  request.status_ = reply.status;
  request.reply_headers_ = std::move(reply.headers);
  request.reply_bytes_ = std::move(reply.body);
  if (!reply.network_error.empty())
    Finish(request, HttpResult::NetworkError, std::move(reply.network_error));
  else if (reply.status >= 400)
    Finish(request, HttpResult::HttpError, "HTTP error " + std::to_string(reply.status));
  else
    Finish(request, HttpResult::Success, {});
}

// The outcome is stored before the listener runs, so it sees the finished request. Progress
// becomes 1 on failure too, so it does not by itself mean success.
void HttpClient::Finish(HttpRequest& request, HttpResult result, std::string error, bool tell_listener) {
  request.result_ = result;
  request.error_ = std::move(error);
  request.progress_ = 1;
  if (tell_listener && listener_) listener_(request);
}

}  // namespace eng
