/*
 * Builds and sends the requests that the header's templates wait on, and downloads pictures
 * itself. The timeout and reply cap are set before a request is sent, and the caller holds the
 * returned shared pointer while it waits and reads the reply. A picture passes from the
 * reachability check through download, decoding and the runtime's store to the callback.
 */
#include "services/net/common_requests.h"

#include <span>

#include "engine/core/runtime.h"
#include "engine/platform/http_client.h"
#include "engine/platform/http_frame_pump.h"

namespace VENKO {
namespace {

eng::HttpClient& Client() {
  eng::Runtime* rt = eng::Runtime::Current();
  // The engine is looked up on each call, so a request made while none is running throws instead
  // of dereferencing null.
  if (!rt) throw std::logic_error("CommonRequests: requests need a running engine");
  rt->Service<eng::HttpFramePump>();
  return rt->Service<eng::HttpClient>();
}

}  // namespace

bool CommonRequests::Reachable() {
  if (Client().Reachability() != eng::NetworkReachability::None) return true;
  eng::LogError("Internet not reachable!");
  return false;
}

std::shared_ptr<eng::HttpRequest> CommonRequests::SendGet(const std::string& url, int redirectLimit) {
  auto request = eng::HttpRequest::Get(url);
  request->SetTimeout(kTimeoutSeconds);
  request->SetRedirectLimit(redirectLimit);
  request->SetMaxReplyBytes(kMaxReplyBytes);
  Client().Send(request);
  return request;
}

std::shared_ptr<eng::HttpRequest> CommonRequests::SendPost(const std::string& url, const std::string& data,
                                                            const std::string& signKey,
                                                            const std::string& signKeyValue, bool blocking) {
  auto request = eng::HttpRequest::Post(url, data);
  request->SetTimeout(kTimeoutSeconds);
  request->SetHeader("Content-Type", "application/json;charset=utf-8");
  request->SetMaxReplyBytes(kMaxReplyBytes);
  // This branch returns before the redirect limit and the signing header are set, so both apply to
  // routine POSTs only. The exchange is already over when the request is returned.
  if (blocking) {
    Client().SendBlocking(request, 0);
    return request;
  }
  request->SetRedirectLimit(1);
  if (!signKeyValue.empty()) request->SetHeader(signKey, signKeyValue);
  Client().Send(request);
  return request;
}

std::string CommonRequests::FailureText(const eng::HttpRequest& request) {
  return request.Url() + "  \n< " + std::to_string(request.Status()) + "  <- MOREGAME: " + request.Error() + " " +
         request.ReplyBytes();
}

std::string CommonRequests::ExceptionText(std::exception_ptr error) {
  try {
    // Rethrowing is how the stored exception's type is recovered. The pointer must not be null;
    // callers pass std::current_exception() from inside a handler.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

eng::Routine CommonRequests::RequestImage(std::string url, ImageCallback callback) {
  if (!Reachable()) co_return;
  if (url.empty()) {
    eng::LogWarning("You are request a null/empty url of image!");
    eng::NextFrame next;
    co_await next;
    co_return;
  }
  std::shared_ptr<eng::HttpRequest> request = SendGet(url, 1);
  auto done = eng::WaitDone(request);
  co_await done;
  if (!request->Succeeded()) {
    eng::LogWarning(FailureText(*request));
  } else {
    // The try block covers the callback too, so an exception it throws is logged here and does not
    // leave the routine.
    try {
      const std::string& bytes = request->ReplyBytes();
      std::string error;
      eng::Runtime& rt = *eng::Runtime::Current();
      std::unique_ptr<eng::Texture2D> texture = eng::Texture2D::Decode(
          rt, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), url, error);
      // Strictly greater: a picture 64 pixels wide is dropped and one of 65 is kept.
      if (texture && texture->Width() > kMinImageWidth) {
        auto* stored = static_cast<eng::Texture2D*>(rt.Store().Insert(std::move(texture)));
        if (callback) callback(stored, url);
      }
    } catch (...) {
      eng::LogError(ExceptionText(std::current_exception()));
    }
  }
  // Gives up this routine's share of the request, so it does not hold the reply bytes through the
  // extra frame.
  request.reset();
  eng::NextFrame next;
  co_await next;
}

}  // namespace VENKO
