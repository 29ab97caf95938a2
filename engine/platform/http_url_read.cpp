/*
 * Fetches a whole address with one blocking GET and turns the outcome into either the bytes or an
 * error text.
 */
#include "engine/platform/http_url_read.h"

namespace eng {

UrlReadResult ReadUrlBlocking(HttpClient& client, std::string_view url, double real_time_limit_seconds) {
  UrlReadResult result;
  // Checked before a request is made, so a plain path such as "pics/a.png" never reaches the
  // client.
  if (url.find("://") == std::string_view::npos) {
    result.error = "'" + std::string(url) + "' is not an address (no \"://\")";
    return result;
  }
  auto request = HttpRequest::Get(std::string(url));
  request->AllowLocalFiles();  // the game's own files: packaged assets, pictures it saved
  client.SendBlocking(request, real_time_limit_seconds);
  if (request->Succeeded()) {
    result.ok = true;
    result.bytes = request->TakeReplyBytes();
  } else {
    result.error = "could not read '" + std::string(url) + "': " + request->Error();
  }
  return result;
}

}  // namespace eng
