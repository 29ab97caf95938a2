#pragma once
// The seam under HttpClient: something that moves bytes for requests. The client keeps the
// requests, their timeouts and their results; a transport only runs transfers. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/http_request.h"

namespace eng {

using HttpTransferId = std::uint64_t;

// What a transport is asked to send (a copy of the request's settings).
struct HttpTransferSpec {
  HttpMethod method = HttpMethod::Get;
  std::string url;
  HttpHeaders headers;
  std::string body;
  int redirect_limit = kDefaultHttpRedirectLimit;
  std::size_t max_reply_bytes = 0;    // 0 = no limit; past it the transfer fails
  std::filesystem::path reply_file;  // non-empty: the body goes there, not into `body`
  long low_speed_bytes = 0;           // with low_speed_seconds: fail a transfer that stalls
  long low_speed_seconds = 0;
  bool local_files = false;           // file:// allowed besides http and https
};

// The network error of a reply past its byte limit.
std::string ReplyTooLargeError(std::size_t max_reply_bytes);

// What came back when a transfer ended.
struct HttpTransferReply {
  std::string network_error;  // empty when a reply (or the file) arrived
  long status = 0;
  HttpHeaders headers;
  std::string body;
};

// One thing that happened to a transfer during a pump.
struct HttpTransferEvent {
  HttpTransferId id = 0;
  double progress = 0;    // download progress so far, in [0, 1]
  bool finished = false;  // when set, `reply` holds the outcome and the id is spent
  HttpTransferReply reply;
};

class HttpTransport {
 public:
  virtual ~HttpTransport() = default;

  // Begins a transfer. It never finishes inside Start: every outcome, a failure to start
  // included, arrives through a later Pump.
  virtual HttpTransferId Start(HttpTransferSpec spec) = 0;

  // Drops a transfer at once; no event follows for it. Unknown ids are ignored.
  virtual void Cancel(HttpTransferId id) = 0;

  // Advances every transfer. With max_wait_seconds > 0 the transport may block up to that long
  // for network activity (the blocking request form); 0 never blocks (the frame pump).
  virtual std::vector<HttpTransferEvent> Pump(double max_wait_seconds) = 0;
};

// The libcurl transport (multi interface; http and https, and file addresses for a transfer
// that allows them). Every transfer has a connection of its own, so that nothing is ever sent
// twice: curl re-sends a request by itself when a reused connection turns out closed.
std::unique_ptr<HttpTransport> MakeCurlHttpTransport();

}  // namespace eng
