#pragma once
// Report: the two routines that send a report to the tracking service, signed with the app key.

#include <functional>
#include <string>

#include "engine/sched/routine.h"

namespace MoreGame {

class Report {
 public:
  // Told whether the service took the report (a 2xx reply).
  using Delivered = std::function<void(bool)>;

  // Sends one stored report text. A text holding characters outside ASCII (written by an
  // older build) is sent with them escaped, so that the sign covers the bytes that go out.
  static eng::Routine Resend(std::string appKey, std::string data, Delivered delivered = {});
  // Builds one report from the arguments (entrance source and video and picture names empty)
  // and sends it at once.
  static eng::Routine ReportAd(std::string appKey, std::string udid, std::string appId, std::string promoteAppId,
                               std::string deviceType, std::string channel, std::string version,
                               std::string actionType, std::string adSource, std::string adShowType,
                               std::string pictureId, std::string adLocation);

  // The text as it goes out: unchanged when it is ASCII, else re-written with \u escapes.
  static std::string AsciiBody(const std::string& data);
};

}  // namespace MoreGame
