/*
 * Posts report texts to the tracking address and judges the reply. ReportAd fills a model, stamps
 * it with the local time when there is a run, turns it into JSON and hands it to Resend, which
 * also serves stored reports. Resend is a coroutine: it suspends until the request is done and
 * tells its callback the outcome once on each way out.
 */
#include "services/promote/report.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/http_client.h"
#include "engine/platform/http_frame_pump.h"
#include "services/net/common_requests.h"
#include "services/promote/json_record.h"
#include "services/promote/promote_g.h"
#include "services/promote/promote_models.h"
#include "services/promote/promote_texts.h"
#include "services/promote/requests.h"

namespace MoreGame {

std::string Report::AsciiBody(const std::string& data) {
  for (unsigned char c : data) {
    if (c < 0x80) continue;
    const nlohmann::ordered_json j = nlohmann::ordered_json::parse(data, nullptr, false);
    return j.is_discarded() ? data : j.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
  }
  return data;
}

eng::Routine Report::Resend(std::string appKey, std::string data, Delivered delivered) {
  eng::Runtime* rt = eng::Runtime::Current();
  const std::string url = G::REPORT_URL_AD();
  // Capturing by reference holds across the co_await because delivered lives in the coroutine
  // frame.
  auto tell = [&](bool ok) {
    if (delivered) delivered(ok);
  };
  if (!rt || url.empty()) {
    tell(false);
    co_return;
  }
  eng::HttpClient& client = rt->Service<eng::HttpClient>();
  rt->Service<eng::HttpFramePump>();
  if (client.Reachability() == eng::NetworkReachability::None) {
    eng::LogError("Internet not reachable!");
    tell(false);
    co_return;
  }
  // The same body is posted and signed; signing data instead would break the sign whenever
  // escaping changed the text.
  const std::string body = AsciiBody(data);
  auto request = eng::HttpRequest::Post(url, body);
  request->SetTimeout(VENKO::CommonRequests::kTimeoutSeconds);
  request->SetRedirectLimit(1);
  request->SetMaxReplyBytes(VENKO::CommonRequests::kMaxReplyBytes);
  request->SetHeader("Content-Type", "application/json;charset=utf-8");
  request->SetHeader(Requests::kSignHeader, Requests::GetSignValue(appKey, body));
  client.Send(request);
  auto done = eng::WaitDone(request);
  co_await done;
  // A completed exchange is not enough: a reply of 404, for example, counts as not taken.
  const bool ok = request->Succeeded() && request->Status() >= 200 && request->Status() < 300;
  if (!ok)
    eng::LogError(url + "  \n< " + std::to_string(request->Status()) + "  <- MOREGAME: " + request->Error() + " " +
                  request->ReplyBytes().substr(0, 1024));
  tell(ok);
}

eng::Routine Report::ReportAd(std::string appKey, std::string udid, std::string appId, std::string promoteAppId,
                              std::string deviceType, std::string channel, std::string version,
                              std::string actionType, std::string adSource, std::string adShowType,
                              std::string pictureId, std::string adLocation) {
  ReportRequestModel model;
  model.udid = std::move(udid);
  model.appId = std::move(appId);
  model.promoteAppId = std::move(promoteAppId);
  model.deviceType = std::move(deviceType);
  model.channel = std::move(channel);
  model.version = std::move(version);
  model.actionType = std::move(actionType);
  model.adSource = std::move(adSource);
  model.adShowType = std::move(adShowType);
  model.pictureId = std::move(pictureId);
  model.adLocation = std::move(adLocation);
  if (eng::Runtime* rt = eng::Runtime::Current()) {
    model.localTime = PromoteTexts::LocalTime(rt->GetClock().Now(), rt->GetClock().UtcOffsetMinutes());
    model.localTimeZone = PromoteTexts::LocalTimeZone(rt->GetClock().UtcOffsetMinutes());
  }
  // No callback is passed, so a failed report is not kept for another try, unlike one that goes
  // through ReportLog.
  eng::Routine send = Resend(std::move(appKey), ToJsonText(model));
  co_await std::move(send);
}

}  // namespace MoreGame
