/*
 * Queues HTTP POST sessions in shared Statics and works them off one at a time. Post appends a
 * session, OnFrame clears out finished ones and starts the routine Send for the front one, and
 * Send converts the packet, awaits the reply and runs the callbacks. The session's State ties the
 * two together: the queue moves on only after Send has set Completed. Killing a session just sets
 * a flag, which OnFrame and Send check later.
 */
#include "services/net/http_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/platform/http_client.h"
#include "engine/platform/http_frame_pump.h"
#include "framework/app/framework_runtime.h"
#include "services/net/common_requests.h"

namespace VENKO {

HttpManager::Statics& HttpManager::S() { return FrameworkState<Statics>(); }

void HttpManager::POST(std::shared_ptr<HttpSendPackage> sendPackage,
                       std::function<void(std::shared_ptr<HttpRevPackage>)> onResponseSuccessed,
                       std::function<void(const std::string&)> onResponseFailed) {
  // The instance reference is filled in by OnCreate, so later calls reuse the component made here.
  HttpManager* manager = S().HttpManagerInstance.Get();
  if (!manager) {
    eng::Object* object = FrameworkRuntime().CreateObject(kObjectName);
    manager = object->AddComponent<HttpManager>();
  }
  manager->Post(std::move(sendPackage), std::move(onResponseSuccessed), std::move(onResponseFailed));
}

void HttpManager::Post(std::shared_ptr<HttpSendPackage> package,
                       std::function<void(std::shared_ptr<HttpRevPackage>)> onResponseSuccessed,
                       std::function<void(const std::string&)> onResponseFailed) {
  Statics& s = S();
  // BREAK drops the post silently: no session is made and neither callback runs. A null package
  // bypasses the watcher and is still queued; Send fails it when its turn comes.
  if (package && s.HttpResponser && s.HttpResponser->OnNotifyBeforePost(*package) == HttpResponseResult::BREAK) return;
  auto session = std::make_shared<HttpSession>();
  session->SendPackage = std::move(package);
  session->OnResponseSuccessed = std::move(onResponseSuccessed);
  session->OnResponseFailed = std::move(onResponseFailed);
  s.HttpSessions.push_back(std::move(session));
}

void HttpManager::KillSession(const std::string& netMsg) {
  // Sessions are only flagged here, not erased. A running one keeps its place until its request is
  // done, so it can hold up the queue for as long as the post timeout allows. Sessions without a
  // packet never match a path.
  for (const auto& session : S().HttpSessions)
    if (session->SendPackage && session->SendPackage->MessageAPI() == netMsg) session->IsKilled = true;
}

void HttpManager::KillAllSession() {
  for (const auto& session : S().HttpSessions) session->IsKilled = true;
}

void HttpManager::OnCreate() {
  S().HttpManagerInstance = this;
  eng::Runtime& rt = GetRuntime();
  GetObject().SetName(kObjectName);
  rt.MarkPersistent(&GetObject());
  rt.SendMessage(&GetObject(), "OnNotifyInitialize");
}

void HttpManager::OnFrame() {
  auto& sessions = S().HttpSessions;
  // A killed session in Processing stays, because its routine is still running and the next one
  // must not start beside it. With A processing, B killed while waiting and C waiting, B goes now,
  // and C starts in the frame that erases the completed A.
  std::erase_if(sessions, [](const std::shared_ptr<HttpSession>& s) {
    return s->State == SessionState::Completed || (s->IsKilled && s->State != SessionState::Processing);
  });
  if (!sessions.empty() && sessions.front()->State == SessionState::Wait) {
    // Set before the routine starts, so that the next frame does not find the session in Wait and
    // send it twice.
    sessions.front()->State = SessionState::Processing;
    StartRoutine(Send(sessions.front()));
  }
}

void HttpManager::Fail(HttpSession& session, const std::string& error) {
  // The watcher is asked only when there is both a watcher and a packet to show it; otherwise the
  // failure goes straight to the session's callback. An answer of BREAK suppresses that callback.
  const auto& responser = S().HttpResponser;
  if (!responser || !session.SendPackage ||
      responser->OnNotifyResponseFailed(error, *session.SendPackage) == HttpResponseResult::CONTINUE)
    if (session.OnResponseFailed) session.OnResponseFailed(error);
}

eng::Routine HttpManager::Send(std::shared_ptr<HttpSession> session) {
  eng::NextFixedStep next;
  co_await next;
  const Statics& s = S();
  std::shared_ptr<eng::HttpRequest> request;
  // Checked again after the wait, since the session may have been killed between OnFrame and this
  // step. It then skips both blocks below and only becomes Completed.
  if (!session->IsKilled) {
    std::string failure;
    if (!s.DataConvertor) {
      eng::LogError(kNoConverter);
      failure = kNoConverter;
    } else if (!session->SendPackage) {
      failure = "HttpManager: a session without a packet cannot be sent";
    } else {
      // An exception from the converter must not leave the routine, or the session would stay in
      // Processing and block every session behind it.
      try {
        const std::string body = s.DataConvertor->ConvertSendNetDataToBytes(*session->SendPackage, s.HTTPHeader);
        request = eng::HttpRequest::Post(s.HTTP_HOST_IP + session->SendPackage->MessageAPI(), body);
        for (const auto& [name, value] : s.HTTPHeader) request->SetHeader(name, value);
        request->SetTimeout(kPostTimeoutSeconds);
        // The cap every reply of the request layer has: a hostile server cannot fill memory.
        request->SetMaxReplyBytes(CommonRequests::kMaxReplyBytes);
        GetRuntime().Service<eng::HttpFramePump>();
        GetRuntime().Service<eng::HttpClient>().Send(request);
      } catch (const std::exception& e) {
        failure = std::string("HttpManager: the packet cannot be converted: ") + e.what();
        eng::LogError(failure);
        request.reset();
      }
    }
    if (!request) {
      Fail(*session, failure);
      session->IsKilled = true;
    }
  }
  if (request) {
    auto done = eng::WaitDone(request);
    co_await done;
    // A kill during the request does not cancel it here; the reply is awaited and then ignored.
    if (!session->IsKilled) {
      if (!request->Succeeded()) {
        Fail(*session, request->Error());
      } else {
        const Statics& now = S();
        try {
          HttpHeaderMap reply_headers;
          // emplace keeps the first value when a reply repeats a header name.
          for (const auto& h : request->ReplyHeaders()) reply_headers.emplace(h.name, h.value);
          // RelevantRevPackage returns null unless the packet overrides it, so the converter has
          // to cope with a null reply packet.
          std::shared_ptr<HttpRevPackage> rev = now.DataConvertor->FillRevNetData(
              session->SendPackage->RelevantRevPackage(), request->ReplyBytes(), reply_headers);
          if (!now.HttpResponser || now.HttpResponser->OnNotifyResponseSucceed(*session) == HttpResponseResult::CONTINUE)
            if (session->OnResponseSuccessed) session->OnResponseSuccessed(rev);
        } catch (const std::exception& e) {
          const std::string failure = std::string("HttpManager: the reply cannot be read: ") + e.what();
          eng::LogError(failure);
          Fail(*session, failure);
        }
      }
      session->IsKilled = true;
    }
  }
  // Sent, failed and killed sessions all end here, which lets OnFrame erase them and start the
  // next.
  session->State = SessionState::Completed;
}

}  // namespace VENKO
