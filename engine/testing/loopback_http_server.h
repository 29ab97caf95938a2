#pragma once
// An HTTP server for tests, on 127.0.0.1 only, on a port the system picks. It is bounded: it
// stops by itself after a number of requests or a life time, and always in its destructor,
// so a test that goes wrong cannot leave it serving.

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace eng::testing {

class LoopbackHttpServer {
 public:
  struct Limits {
    int max_requests = 64;         // the last one is still answered; later ones are refused
    double max_life_seconds = 5;   // from Start
  };
  using Handler = httplib::Server::Handler;

  explicit LoopbackHttpServer(Limits limits);
  LoopbackHttpServer() : LoopbackHttpServer(Limits{}) {}
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  // Routes (httplib patterns) must be added before Start.
  void Get(const std::string& pattern, Handler handler);
  void Post(const std::string& pattern, Handler handler);

  // Binds 127.0.0.1 on a free port and serves on threads of its own. Throws when it cannot.
  void Start();
  // Stops serving and joins every thread; safe to call more than once. Not from a handler.
  void Stop();

  int Port() const { return port_; }
  // "http://127.0.0.1:<port>" + path.
  std::string Url(std::string_view path) const;
  int RequestCount() const { return requests_.load(); }

  // For slow routes: waits `seconds`, or less if the server stops meanwhile (then false).
  bool Hold(double seconds);

 private:
  void RequestStop();

  httplib::Server server_;
  Limits limits_;
  int port_ = -1;
  std::atomic<int> requests_{0};
  std::atomic<bool> listen_returned_{false};
  std::mutex mutex_;
  std::condition_variable stop_signal_;
  bool stop_requested_ = false;
  bool started_ = false;
  std::thread listener_;
  std::thread watchdog_;
};

}  // namespace eng::testing
