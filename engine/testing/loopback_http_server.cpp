/*
 * Serves HTTP on the loopback address with two threads: a listener running the httplib loop and a
 * watchdog that is the one place to call server_.stop(). Reaching the request limit, Stop and the
 * life time all end in stop_requested_, guarded by mutex_, which wakes the watchdog and any
 * waiting Hold. Routes come first, then Start.
 */
#include "engine/testing/loopback_http_server.h"

#include <chrono>
#include <stdexcept>

namespace eng::testing {
namespace {
constexpr const char* kLoopback = "127.0.0.1";

std::chrono::duration<double> Span(double seconds) { return std::chrono::duration<double>(seconds); }
}  // namespace

LoopbackHttpServer::LoopbackHttpServer(Limits limits) : limits_(limits) {
  // One request per connection: a kept-alive client connection would otherwise hold a server
  // thread (and so Stop) for the whole keep-alive time.
  server_.set_keep_alive_max_count(1);
  server_.set_read_timeout(1, 0);
  server_.set_write_timeout(1, 0);
  // With max_requests 2, the second request signals the stop and is still routed, and a third gets
  // 503. A handler thread may only signal, because Stop joins the listener.
  server_.set_pre_routing_handler([this](const httplib::Request&, httplib::Response& response) {
    int count = ++requests_;
    if (count > limits_.max_requests) {
      response.status = 503;
      return httplib::Server::HandlerResponse::Handled;
    }
    if (count == limits_.max_requests) RequestStop();
    return httplib::Server::HandlerResponse::Unhandled;
  });
}

LoopbackHttpServer::~LoopbackHttpServer() { Stop(); }

void LoopbackHttpServer::Get(const std::string& pattern, Handler handler) {
  if (started_) throw std::logic_error("LoopbackHttpServer: route " + pattern + " added after Start");
  server_.Get(pattern, std::move(handler));
}

void LoopbackHttpServer::Post(const std::string& pattern, Handler handler) {
  if (started_) throw std::logic_error("LoopbackHttpServer: route " + pattern + " added after Start");
  server_.Post(pattern, std::move(handler));
}

void LoopbackHttpServer::Start() {
  if (started_) throw std::logic_error("LoopbackHttpServer: started twice");
  started_ = true;
  port_ = server_.bind_to_any_port(kLoopback);
  if (port_ <= 0) throw std::runtime_error("LoopbackHttpServer: cannot bind 127.0.0.1");
  listener_ = std::thread([this] {
    server_.listen_after_bind();
    // Lets the wait below end even if listening stops before it was seen running.
    listen_returned_ = true;
  });
  // httplib ignores a stop that comes before its loop runs, so wait for the loop.
  while (!server_.is_running() && !listen_returned_) std::this_thread::yield();
  watchdog_ = std::thread([this] {
    {
      std::unique_lock lock(mutex_);
      stop_signal_.wait_for(lock, Span(limits_.max_life_seconds), [this] { return stop_requested_; });
      // On a timeout nobody else has set this, and Hold would sleep on without it.
      stop_requested_ = true;
    }
    stop_signal_.notify_all();
    server_.stop();
  });
}

void LoopbackHttpServer::RequestStop() {
  {
    std::lock_guard lock(mutex_);
    stop_requested_ = true;
  }
  stop_signal_.notify_all();
}

void LoopbackHttpServer::Stop() {
  RequestStop();
  if (watchdog_.joinable()) watchdog_.join();
  if (listener_.joinable()) listener_.join();
}

std::string LoopbackHttpServer::Url(std::string_view path) const {
  return std::string("http://") + kLoopback + ":" + std::to_string(port_) + std::string(path);
}

// wait_for returns the predicate's value, so a full wait gives true and a stop, even one made
// earlier, gives false at once.
bool LoopbackHttpServer::Hold(double seconds) {
  std::unique_lock lock(mutex_);
  return !stop_signal_.wait_for(lock, Span(seconds), [this] { return stop_requested_; });
}

}  // namespace eng::testing
