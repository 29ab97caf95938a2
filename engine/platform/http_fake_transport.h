#pragma once
// A transport for tests and scripted runs: replies come from a table keyed by method and URL,
// after a set number of pumps; every request sent is recorded. Nothing leaves the process.

#include <climits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/http_transport.h"

namespace eng {

struct FakeHttpReply {
  // A transfer started before pump n finishes in pump n + delay_pumps; progress rises evenly
  // over the pumps before that. kNever keeps it running until cancelled.
  static constexpr int kNever = INT_MAX;

  long status = 200;
  HttpHeaders headers{};
  std::string body{};
  int delay_pumps = 0;
  std::string network_error{};  // non-empty: the transfer fails with this text and no reply
};

// One request as it reached the transport.
struct FakeHttpRecord {
  HttpMethod method;
  std::string url;
  HttpHeaders headers{};
  std::string body{};
  int redirect_limit;
};

class FakeHttpTransport final : public HttpTransport {
 public:
  // Replaces the reply for that method and URL. A request with no reply fails with a network
  // error naming it.
  void SetReply(HttpMethod method, std::string url, FakeHttpReply reply);
  void ClearReplies() { replies_.clear(); }

  const std::vector<FakeHttpRecord>& Records() const { return records_; }
  void ClearRecords() { records_.clear(); }
  // Pumps so far; tests derive a clock from it to measure timeouts in pumps.
  long PumpCount() const { return pump_count_; }
  std::size_t ActiveCount() const { return active_.size(); }

  HttpTransferId Start(HttpTransferSpec spec) override;
  void Cancel(HttpTransferId id) override;
  std::vector<HttpTransferEvent> Pump(double max_wait_seconds) override;

 private:
  struct Active {
    FakeHttpReply reply;
    long pumps_done = 0;
    std::size_t max_reply_bytes = 0;
    std::filesystem::path reply_file;
  };
  static void Deliver(const Active& active, HttpTransferReply& reply);

  std::map<std::pair<HttpMethod, std::string>, FakeHttpReply> replies_;
  std::map<HttpTransferId, Active> active_;
  std::vector<FakeHttpRecord> records_;
  HttpTransferId next_id_ = 1;
  long pump_count_ = 0;
};

}  // namespace eng
