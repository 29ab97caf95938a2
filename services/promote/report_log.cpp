/*
 * Queues promotion reports and sends them a few at a time. ReportAd builds a report and appends it
 * to mReportLog; SendSome moves one at a time into inFlight_, waits for Report::Resend, and
 * returns the failures to the front before saving. Size, Trim and All cover both queues, with
 * inFlight_ as the older part. InitReportLog belongs before the first append, as it adds the
 * stored reports behind whatever is already in memory.
 */
#include "services/promote/report_log.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/http_client.h"
#include "engine/platform/preferences.h"
#include "services/promote/json_record.h"
#include "services/promote/promote_models.h"
#include "services/promote/promote_runtime.h"
#include "services/promote/promote_texts.h"
#include "services/promote/report.h"

namespace MoreGame {

ReportLog& ReportLog::Of() { return eng::Runtime::Current()->Service<ReportLog>(); }

void ReportLog::ReportAd(const std::string& promoteAppId, const std::string& actionType,
                         const std::string& pictureId, const std::string& adSource, const std::string& adShowType,
                         const std::string& adLocation, const std::string& entranceSource,
                         const std::string& videoName, const std::string& videoId, const std::string& pictureName) {
  const PromoteTexts::DeviceValues device = PromoteTexts::DeviceValues::Read();
  ReportRequestModel model;
  model.udid = device.udid;
  model.appId = device.appId;
  model.promoteAppId = promoteAppId;
  model.deviceType = device.deviceType;
  model.channel = device.channel;
  model.version = device.version;
  model.actionType = actionType;
  model.adSource = adSource;
  model.adShowType = adShowType;
  model.entranceSource = entranceSource;
  model.pictureId = pictureId;
  model.videoName = videoName;
  model.videoId = videoId;
  model.pictureName = pictureName;
  model.adLocation = adLocation;
  const eng::Clock& clock = eng::Runtime::Current()->GetClock();
  // Stamped when the report is made, not when it is sent, so one delivered in a later cycle still
  // carries its own time.
  model.localTime = PromoteTexts::LocalTime(clock.Now(), clock.UtcOffsetMinutes());
  model.localTimeZone = PromoteTexts::LocalTimeZone(clock.UtcOffsetMinutes());
  Append(ToJsonText(model));
}

void ReportLog::Append(std::string report) {
  mReportLog.push_back(std::move(report));
  Trim();
  mNeedToSave = true;
}

void ReportLog::Trim() {
  while (Size() > static_cast<std::size_t>(SaveMaxNum)) {
    // Reports in flight were taken from the front, so they are the oldest and go first. SendSome
    // allows for this after its wait.
    if (!inFlight_.empty())
      inFlight_.pop_front();
    else
      mReportLog.pop_front();
  }
}

void ReportLog::InitReportLog() {
  eng::Preferences* prefs = PromoteRuntime::Preferences();
  if (!prefs) return;
  const std::string text = prefs->GetString(MORE_GAME_REPORT_EVENT, "");
  if (text.empty()) return;
  // Parsing without exceptions: old-form text gives a discarded value, which is no array, and so
  // falls through to the splitter below.
  const nlohmann::json stored = nlohmann::json::parse(text, nullptr, false);
  if (stored.is_array()) {
    for (const nlohmann::json& report : stored)
      if (report.is_string() && !report.get<std::string>().empty()) mReportLog.push_back(report.get<std::string>());
    Trim();
    return;
  }
  // The old form: each report followed by the separator.
  const std::string separator = kLegacySeparator;
  // With "a+++b+++" the ends found are 1 and 5, which yields a and b; start then reaches 8, the
  // length, and the loop stops. Empty pieces are skipped, and a last piece without a separator
  // runs to the end of the text.
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find(separator, start);
    if (end == std::string::npos) end = text.size();
    if (end > start) mReportLog.push_back(text.substr(start, end - start));
    start = end + separator.size();
  }
  Trim();
  SaveReportLog();
}

std::deque<std::string> ReportLog::All() const {
  std::deque<std::string> all = inFlight_;
  all.insert(all.end(), mReportLog.begin(), mReportLog.end());
  return all;
}

void ReportLog::SaveReportLog() {
  mNeedToSave = false;
  eng::Preferences* prefs = PromoteRuntime::Preferences();
  if (!prefs) return;
  nlohmann::json stored = nlohmann::json::array();
  for (const std::string& report : All()) stored.push_back(report);
  // An empty log is stored as an empty text, which InitReportLog takes as nothing stored. The
  // replace handler keeps dump from throwing on invalid UTF-8.
  prefs->SetString(MORE_GAME_REPORT_EVENT,
                   Empty() ? std::string() : stored.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace));
  prefs->Save();
}

// A save after this writes the empty log over the stored one.
void ReportLog::Clear() {
  mReportLog.clear();
  inFlight_.clear();
}

eng::Routine ReportLog::SendSome(std::string appKey) {
  eng::Runtime* rt = eng::Runtime::Current();
  if (!rt || Empty()) co_return;
  if (rt->Service<eng::HttpClient>().Reachability() == eng::NetworkReachability::None) {
    if (mNeedToSave) SaveReportLog();
    co_return;
  }
  const std::size_t n = std::min(mReportLog.size(), static_cast<std::size_t>(SendNumPer));
  std::deque<std::string> failed;
  for (std::size_t i = 0; i < n && !mReportLog.empty(); ++i) {
    inFlight_.push_back(std::move(mReportLog.front()));
    mReportLog.pop_front();
    if (inFlight_.back().empty()) {  // counts as one, sends nothing
      inFlight_.pop_back();
      continue;
    }
    auto delivered = std::make_shared<bool>(false);
    eng::Routine send = Report::Resend(appKey, inFlight_.back(), [delivered](bool ok) { *delivered = ok; });
    co_await std::move(send);
    // The log may have been trimmed meanwhile; what is still in flight is this report.
    if (inFlight_.empty()) continue;
    // A failure is set aside rather than put back now, since the loop would take it up again at
    // once.
    if (!*delivered) failed.push_back(std::move(inFlight_.back()));
    inFlight_.pop_back();
  }
  // Walked backwards so that push_front restores the order: failed a, b goes in as b, then a.
  for (auto it = failed.rbegin(); it != failed.rend(); ++it) mReportLog.push_front(std::move(*it));
  // Reports appended during the waits may have filled the log; the ones just put back are then the
  // first to go.
  Trim();
  SaveReportLog();
}

}  // namespace MoreGame
