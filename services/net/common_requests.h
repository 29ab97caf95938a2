#pragma once
// CommonRequests: one HTTP request per call through the engine's HTTP client, its reply handed
// to a callback. Three routines (run them with a component's StartRoutine) and one blocking
// POST. Nothing is retried and nothing is kept between calls; every failure is logged and the
// callback is then not called. Requests time out after 5 s.
//
// A reply becomes T with the object model's reader when T is JSONObject, else with the JSON
// reader of plain records (nlohmann::json and T's from_json).

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/http_request.h"
#include "engine/render/texture.h"
#include "engine/sched/routine.h"
#include "services/json/json_object.h"

namespace VENKO {

class CommonRequests {
 public:
  static constexpr double kTimeoutSeconds = 5;
  // Pictures this wide or narrower are dropped.
  static constexpr int kMinImageWidth = 64;
  // Replies longer than this fail as network errors, so a hostile server cannot fill memory.
  static constexpr std::size_t kMaxReplyBytes = std::size_t{4} << 20;

  using ImageCallback = std::function<void(eng::Texture2D* texture, const std::string& url)>;
  template <class T>
  using InfoCallback = std::function<void(const T&)>;
  template <class T>
  using PostCallback = std::function<void(const eng::HttpRequest& request, const T&)>;

  // GET of a picture (redirect limit 1); the callback gets the texture, in the runtime's store.
  static eng::Routine RequestImage(std::string url, ImageCallback callback);
  // GET (the client's redirect limit).
  template <class T>
  static eng::Routine RequestInfo(std::string url, InfoCallback<T> callback);
  // POST of a JSON body (redirect limit 1); the header signKey: signKeyValue goes along when
  // signKeyValue is not empty.
  template <class T>
  static eng::Routine RequestInfo(std::string url, std::string data, std::string signKey, std::string signKeyValue,
                                  PostCallback<T> callback);
  // The POST without a routine: returns when the exchange is over (at most the timeout).
  template <class T>
  static void SyncRequestInfo(const std::string& url, const std::string& data, InfoCallback<T> callback);

  // The reply text as T; throws what the reader throws.
  template <class T>
  static T ReplyAs(const std::string& text) {
    if constexpr (std::is_same_v<T, JSONObject>)
      return JSONObject(text);
    else
      return nlohmann::json::parse(text).get<T>();
  }

 private:
  // Logs "Internet not reachable!" when the engine reports no network.
  static bool Reachable();
  static std::shared_ptr<eng::HttpRequest> SendGet(const std::string& url, int redirectLimit);
  static std::shared_ptr<eng::HttpRequest> SendPost(const std::string& url, const std::string& data,
                                                     const std::string& signKey, const std::string& signKeyValue,
                                                     bool blocking);
  // url + "  \n< " + code + "  <- MOREGAME: " + error + " " + reply.
  static std::string FailureText(const eng::HttpRequest& request);
  static std::string ExceptionText(std::exception_ptr error);
};

template <class T>
eng::Routine CommonRequests::RequestInfo(std::string url, InfoCallback<T> callback) {
  if (!Reachable()) co_return;
  std::shared_ptr<eng::HttpRequest> request = SendGet(url, -1);
  auto done = eng::WaitDone(request);
  co_await done;
  if (!request->Succeeded()) {
    eng::LogWarning(FailureText(*request));
    co_return;
  }
  const std::string& text = request->ReplyBytes();
  if (text.empty()) {
    eng::LogError(url + "  <- MOREGAME: response->" + text);
    co_return;
  }
  try {
    const T reply = ReplyAs<T>(text);
    if (callback) callback(reply);
  } catch (...) {
    eng::LogError(ExceptionText(std::current_exception()));
  }
}

template <class T>
eng::Routine CommonRequests::RequestInfo(std::string url, std::string data, std::string signKey,
                                         std::string signKeyValue, PostCallback<T> callback) {
  if (!Reachable()) co_return;
  std::shared_ptr<eng::HttpRequest> request = SendPost(url, data, signKey, signKeyValue, false);
  auto done = eng::WaitDone(request);
  co_await done;
  if (!request->Succeeded()) {
    eng::LogError(FailureText(*request));
    co_return;
  }
  const std::string& text = request->ReplyBytes();
  if (text.empty()) co_return;
  try {
    const T reply = ReplyAs<T>(text);
    if (callback) callback(*request, reply);
  } catch (...) {
    eng::LogError(url + "\n-> " + ExceptionText(std::current_exception()) + "\n" + text);
  }
}

template <class T>
void CommonRequests::SyncRequestInfo(const std::string& url, const std::string& data, InfoCallback<T> callback) {
  if (!Reachable()) return;
  std::shared_ptr<eng::HttpRequest> request = SendPost(url, data, {}, {}, true);
  if (!request->Succeeded()) {
    eng::LogError(FailureText(*request));
    return;
  }
  const std::string& text = request->ReplyBytes();
  if (text.empty()) {
    eng::LogError(url + "  <- MOREGAME: response->" + text);
    return;
  }
  try {
    const T reply = ReplyAs<T>(text);
    eng::LogInfo(url + "  \n" + data + "\n->\n" + text);
    if (callback) callback(reply);
  } catch (...) {
    eng::LogError(ExceptionText(std::current_exception()));
  }
}

}  // namespace VENKO
