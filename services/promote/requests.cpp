/*
 * Signs the module's request bodies and passes them to the shared request layer. RequestInfo gets
 * its header value from SignFor, which logs and returns what GetSignValue computes.
 */
#include "services/promote/requests.h"

#include "engine/core/runtime.h"
#include "engine/platform/http_client.h"
#include "framework/text/text_utils.h"

namespace MoreGame {

// The key is hashed after the body, and swapping the two would give a different sign.
std::string Requests::GetSignValue(const std::string& appKey, const std::string& body) {
  std::string sign = YxUtilsText::Md5(body + appKey);
  for (char& c : sign)
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
  return sign;
}

std::string Requests::SignFor(const std::string& appKey, const std::string& data) {
  if (appKey.empty()) return {};
  std::string sign = GetSignValue(appKey, data);
  PromoteLog::Log("KEY: " + sign + "  <-  " + data);
  return sign;
}

eng::Routine Requests::RequestInfo(std::string url, std::string data,
                                   VENKO::CommonRequests::PostCallback<JSONObject> callback, std::string appKey) {
  // data is not moved: SignFor reads it in the same call, and the order in which arguments are
  // evaluated is not fixed.
  return VENKO::CommonRequests::RequestInfo<JSONObject>(std::move(url), data, kSignHeader, SignFor(appKey, data),
                                                        std::move(callback));
}

bool Requests::NetworkReachable() {
  eng::Runtime* rt = eng::Runtime::Current();
  return rt && rt->Service<eng::HttpClient>().Reachability() != eng::NetworkReachability::None;
}

}  // namespace MoreGame
