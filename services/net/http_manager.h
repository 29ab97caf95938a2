#pragma once
// HttpManager: a queue of HTTP POST sessions to one host, sent strictly one after another in
// queue order, with a data converter that turns packets into bodies and replies into packets,
// and an optional watcher that may stop a post or a callback.
//
// A session without a converter, or whose converter throws, fails (OnResponseFailed) and the
// queue goes on; every POST times out after 5 s, and a reply past the request layer's cap
// (CommonRequests::kMaxReplyBytes) fails its session as a network error.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "services/net/net_packages.h"

namespace VENKO {

using HttpHeaderMap = std::map<std::string, std::string>;

class IHttpDataConvertor {
 public:
  virtual ~IHttpDataConvertor() = default;
  virtual std::string ConvertSendNetDataToBytes(const HttpSendPackage& sendPackage, const HttpHeaderMap& httpHeader) = 0;
  virtual std::shared_ptr<HttpRevPackage> FillRevNetData(std::shared_ptr<HttpRevPackage> relevantRevPackage,
                                                         const std::string& revNetPackageJson,
                                                         const HttpHeaderMap& httpHeader) = 0;
};

enum class HttpResponseResult { BREAK = 0, CONTINUE = 1 };

class HttpSession;

class IHttpResponser {
 public:
  virtual ~IHttpResponser() = default;
  virtual HttpResponseResult OnNotifyBeforePost(const HttpSendPackage& sendPackage) = 0;
  virtual HttpResponseResult OnNotifyResponseSucceed(const HttpSession& session) = 0;
  virtual HttpResponseResult OnNotifyResponseFailed(const std::string& error, const HttpSendPackage& sendPackage) = 0;
};

enum class SessionState { Wait = 0, Processing = 1, Completed = 2 };

class HttpSession {
 public:
  std::function<void(std::shared_ptr<HttpRevPackage>)> OnResponseSuccessed;
  std::function<void(const std::string& error)> OnResponseFailed;
  std::shared_ptr<HttpSendPackage> SendPackage;
  bool IsKilled = false;
  SessionState State = SessionState::Wait;
};

class HttpManager : public eng::Component {
  ENG_COMPONENT(HttpManager, eng::Component)
 public:
  static constexpr double kPostTimeoutSeconds = 5;
  static constexpr const char* kObjectName = "_venko_http_request";
  static constexpr const char* kNoConverter = "请在HttpManager中配置一个数据转化器";

  // The manager's settings and queue, for the current run.
  struct Statics {
    HttpHeaderMap HTTPHeader;                 // sent with every request
    std::string HTTP_HOST_IP = "127.0.0.1";  // every address is this + the packet's MessageAPI
    std::shared_ptr<IHttpDataConvertor> DataConvertor;
    std::shared_ptr<IHttpResponser> HttpResponser;
    eng::Ref<HttpManager> HttpManagerInstance;
    std::vector<std::shared_ptr<HttpSession>> HttpSessions;  // first is next
  };
  static Statics& S();

  // Makes the manager's object on first use, then Post.
  static void POST(std::shared_ptr<HttpSendPackage> sendPackage,
                   std::function<void(std::shared_ptr<HttpRevPackage>)> onResponseSuccessed,
                   std::function<void(const std::string&)> onResponseFailed);
  // Queues a session unless the watcher answers BREAK before the post.
  void Post(std::shared_ptr<HttpSendPackage> package, std::function<void(std::shared_ptr<HttpRevPackage>)> onResponseSuccessed,
            std::function<void(const std::string&)> onResponseFailed);
  // Marks the queued sessions of that path (or all) as killed: a waiting one goes unsent, a
  // running one completes without callbacks.
  static void KillSession(const std::string& netMsg);
  static void KillAllSession();

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  eng::Routine Send(std::shared_ptr<HttpSession> session);
  static void Fail(HttpSession& session, const std::string& error);
};

}  // namespace VENKO
