#pragma once
// The C interface of the loopback HTTP server module (libtiara_loopback_server.so), which
// the program opens at run time: the HTTP server library and the TLS and compression
// libraries it brings are then mapped, bound and initialised only by runs that serve
// (a scenario's stand-in services), not by every start of the program.

#include <cstddef>

extern "C" {

struct TiaraLoopbackServer;
struct TiaraHttpExchange;  // one request and its response, valid during its handler
typedef void (*TiaraHttpHandler)(void* context, TiaraHttpExchange* exchange);

// A server with no routes yet.
TiaraLoopbackServer* tiara_loopback_create(void);
// Serves `method` ("GET" or "POST") requests whose path matches the regular expression
// `pattern` through `handler`, which runs on a thread of the server's.
void tiara_loopback_route(TiaraLoopbackServer* server, const char* method, const char* pattern,
                          TiaraHttpHandler handler, void* context);
// Binds 127.0.0.1 on a port the system picks and serves on a thread of its own: the port,
// or -1 when it cannot bind.
int tiara_loopback_start(TiaraLoopbackServer* server);
// Stops serving, waits for the server's thread and frees it.
void tiara_loopback_destroy(TiaraLoopbackServer* server);

// The request's body, and a header's value ("" when absent).
const char* tiara_loopback_body(const TiaraHttpExchange* exchange, std::size_t* size);
const char* tiara_loopback_header(TiaraHttpExchange* exchange, const char* name);
void tiara_loopback_reply(TiaraHttpExchange* exchange, int status, const char* content, std::size_t size,
                          const char* content_type);
}
