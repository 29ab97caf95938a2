#pragma once
// The engine's web client. Requests run in the background of the main thread: the frame loop
// calls Pump() once per frame, and whoever sent a request polls its IsDone(). There are no
// threads of ours; everything, the finished listener included, runs on the calling thread.

#include <functional>
#include <map>
#include <memory>

#include "engine/platform/http_request.h"
#include "engine/platform/http_transport.h"

namespace eng {

enum class NetworkReachability { None, Mobile, LocalNetwork };

class HttpClient {
 public:
  // Monotonic seconds. Timeouts and blocking limits are measured on it, so it must advance by
  // itself while SendBlocking spins; tests pass one derived from the fake transport's pumps.
  using Clock = std::function<double()>;
  using FinishedListener = std::function<void(const HttpRequest&)>;

  static double SteadySeconds();

  explicit HttpClient(std::unique_ptr<HttpTransport> transport = MakeCurlHttpTransport(),
                      Clock clock = &HttpClient::SteadySeconds);
  // Requests still running end as network errors ("cancelled: the HTTP client was destroyed");
  // the listener is not told.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // With None, every http:// and https:// request fails at once (done when Send returns) with
  // the network error "network not reachable". Local addresses a request allows (file://)
  // need no network and go ahead. Mobile and LocalNetwork behave alike.
  void SetReachability(NetworkReachability reachability) { reachability_ = reachability; }
  NetworkReachability Reachability() const { return reachability_; }

  // Starts the request; it never finishes inside Send except as described for reachability,
  // for an address other than http:// or https:// that the request does not allow, or for a
  // header that could not be sent safely (a name or value holding a line break, a name with a
  // colon or space): those fail at once as network errors. A request can be sent
  // only once; a second Send logs an error and returns false.
  bool Send(const std::shared_ptr<HttpRequest>& request);

  // Advances all transfers without blocking, then fails those past their timeout.
  void Pump();

  // Sends the request and pumps until it is done or more than real_time_limit_seconds have
  // passed on the clock (0 = no limit beyond the request's own timeout). At the limit the
  // request is cancelled and ends as a network error. Other running requests advance too.
  HttpResult SendBlocking(const std::shared_ptr<HttpRequest>& request, double real_time_limit_seconds);

  // Ends a running request as the network error "cancelled"; the listener is told.
  void Cancel(const std::shared_ptr<HttpRequest>& request);

  // Told of every request that ends while the client lives (method, URL, status, result...).
  void SetFinishedListener(FinishedListener listener) { listener_ = std::move(listener); }

  std::size_t RunningCount() const { return running_.size(); }
  HttpTransport& Transport() { return *transport_; }

 private:
  struct Running {
    std::shared_ptr<HttpRequest> request;
    double started_at;
    double timeout;  // as it was when sent
  };

  // Stops the transfer of a running request and forgets it; false when it was not running.
  bool Drop(const HttpRequest& request);
  void Apply(std::vector<HttpTransferEvent> events);
  void ExpireTimeouts();
  void Finish(HttpRequest& request, HttpResult result, std::string error, bool tell_listener = true);
  void FinishWithReply(HttpRequest& request, HttpTransferReply reply);

  std::unique_ptr<HttpTransport> transport_;
  Clock clock_;
  NetworkReachability reachability_ = NetworkReachability::LocalNetwork;
  std::map<HttpTransferId, Running> running_;
  FinishedListener listener_;
};

}  // namespace eng
