#pragma once
// Reading a whole file through its address ("file://" + path, or any address holding "://", as
// the packaged assets are on a device), waiting for it on the spot.

#include <string>
#include <string_view>

#include "engine/platform/http_client.h"

namespace eng {

struct UrlReadResult {
  bool ok = false;
  std::string bytes;  // what was read; empty unless ok
  std::string error;  // why not, naming the address; empty when ok
};

// A GET through the blocking form: done, failed, or given up after more than
// real_time_limit_seconds. Logs nothing; callers decide what a failure means to them.
// An address without "://" is refused (it is a plain path: read it as a file).
UrlReadResult ReadUrlBlocking(HttpClient& client, std::string_view url, double real_time_limit_seconds);

}  // namespace eng
