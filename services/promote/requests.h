#pragma once
// Requests: the cross-promotion module's POSTs through the request layer, signed when an
// app key is given.
//
// The sign is the MD5 of body + appKey read as ASCII (characters outside ASCII count as "?"),
// in lower-case hex. It authenticates nothing (anyone who sees a body can compute it); the
// tracking service asks for it, so it is kept as it is. Bodies written by this module escape
// every character outside ASCII as \uXXXX, so the bytes sent and the bytes hashed agree.

#include <string>
#include <vector>

#include "services/net/common_requests.h"
#include "services/promote/promote_log.h"

namespace MoreGame {

class Requests {
 public:
  static constexpr const char* kSignHeader = "sign";

  static std::string GetSignValue(const std::string& appKey, const std::string& body);

  // POST of data; the reply as the record T. With an app key the "sign" header goes along.
  template <class T>
  static eng::Routine RequestInfo(std::string url, std::string data,
                                  VENKO::CommonRequests::PostCallback<T> callback, std::string appKey = {}) {
    return VENKO::CommonRequests::RequestInfo<T>(std::move(url), data, kSignHeader, SignFor(appKey, data),
                                                 std::move(callback));
  }
  // The same with the reply as the JSON object model.
  static eng::Routine RequestInfo(std::string url, std::string data,
                                  VENKO::CommonRequests::PostCallback<JSONObject> callback, std::string appKey = {});

  // Every item's icon, then its banner picture, one after the other.
  template <class T>
  static eng::Routine RequestAppImages(std::vector<T> items, VENKO::CommonRequests::ImageCallback callback);

 private:
  // The sign of data with the key (logged in the promotion log), or empty without a key.
  static std::string SignFor(const std::string& appKey, const std::string& data);
  static bool NetworkReachable();
};

template <class T>
eng::Routine Requests::RequestAppImages(std::vector<T> items, VENKO::CommonRequests::ImageCallback callback) {
  if (!NetworkReachable()) {
    PromoteLog::LogError("Internet not reachable!");
    co_return;
  }
  for (const T& item : items) {
    for (const std::string* address : {&item.icon, &item.banPic}) {
      if (address->empty()) continue;
      eng::Routine image = VENKO::CommonRequests::RequestImage(*address, callback);
      co_await std::move(image);
    }
  }
}

}  // namespace MoreGame
