// The loopback HTTP server module: loopback_server_api.h over the HTTP server library.

#include "app/loopback_server/loopback_server_api.h"

#include <httplib.h>

#include <atomic>
#include <string>
#include <thread>

struct TiaraLoopbackServer {
  httplib::Server server;
  std::thread listener;
  // Set once the listening call is over, so that a listener that fails at once still ends the wait
  // in tiara_loopback_start.
  std::atomic<bool> returned{false};
};

struct TiaraHttpExchange {
  const httplib::Request& request;
  httplib::Response& response;
  std::string header;  // the value last asked for, alive until the next ask
};

extern "C" {

TiaraLoopbackServer* tiara_loopback_create(void) {
  auto* s = new TiaraLoopbackServer;
  // One request per connection: the server closes it after the reply, so no idle kept-alive
  // connection holds up a stop.
  s->server.set_keep_alive_max_count(1);
  return s;
}

void tiara_loopback_route(TiaraLoopbackServer* s, const char* method, const char* pattern, TiaraHttpHandler handler,
                          void* context) {
  const auto serve = [handler, context](const httplib::Request& request, httplib::Response& response) {
    // The exchange lives on the handler's stack, so what the body and header calls return must be
    // copied to outlast the handler.
    TiaraHttpExchange exchange{request, response, {}};
    handler(context, &exchange);
  };
  // A method other than "GET" is served as POST.
  if (std::string(method) == "GET")
    s->server.Get(pattern, serve);
  else
    s->server.Post(pattern, serve);
}

int tiara_loopback_start(TiaraLoopbackServer* s) {
  const int port = s->server.bind_to_any_port("127.0.0.1");
  // No thread was started here; the server still has to be destroyed, which skips the join.
  if (port <= 0) return -1;
  s->listener = std::thread([s] {
    s->server.listen_after_bind();
    s->returned = true;
  });
  // A stop that comes before the server's loop runs would be lost, so wait for the loop.
  while (!s->server.is_running() && !s->returned) std::this_thread::yield();
  return port;
}

void tiara_loopback_destroy(TiaraLoopbackServer* s) {
  // Stopping makes the listening call return; the join must come before the delete because the
  // thread still writes to `returned`.
  s->server.stop();
  if (s->listener.joinable()) s->listener.join();
  delete s;
}

const char* tiara_loopback_body(const TiaraHttpExchange* e, std::size_t* size) {
  *size = e->request.body.size();
  return e->request.body.data();
}

const char* tiara_loopback_header(TiaraHttpExchange* e, const char* name) {
  // Kept in the exchange so that the returned pointer has an owner; asking for a second header
  // overwrites the first.
  e->header = e->request.has_header(name) ? e->request.get_header_value(name) : std::string();
  return e->header.c_str();
}

void tiara_loopback_reply(TiaraHttpExchange* e, int status, const char* content, std::size_t size,
                          const char* content_type) {
  e->response.status = status;
  e->response.set_content(std::string(content, size), content_type);
}
}
