#pragma once
// The report log: reports as their final JSON texts, oldest first, in memory and in the
// preference "MORE_GAME_REPORT_EVENT", at most 2000 (the oldest goes first). A report leaves
// the log only once the tracking service took it (a 2xx reply); one that fails goes back to
// the front and is sent again in a later cycle.
//
// Stored as a JSON array of texts, so no text inside a report can split it. A log in the old
// form (each report followed by "+++") is read once and rewritten.

#include <deque>
#include <string>

#include "engine/sched/routine.h"

namespace MoreGame {

class ReportLog {
 public:
  static constexpr const char* MORE_GAME_REPORT_EVENT = "MORE_GAME_REPORT_EVENT";
  static constexpr int SaveMaxNum = 2000;
  static constexpr int SendNumPer = 5;
  static constexpr const char* kLegacySeparator = "+++";

  // The run's log.
  static ReportLog& Of();

  void ReportAd(const std::string& promoteAppId, const std::string& actionType, const std::string& pictureId,
                const std::string& adSource, const std::string& adShowType, const std::string& adLocation,
                const std::string& entranceSource, const std::string& videoName, const std::string& videoId,
                const std::string& pictureName);
  void Append(std::string report);

  void InitReportLog();
  void SaveReportLog();
  // Drops the reports held in memory (they stay stored).
  void Clear();

  // Sends up to SendNumPer reports, one after the other, then saves the log; without a
  // network only saves it, and only when it changed.
  eng::Routine SendSome(std::string appKey);

  // Reports waiting, the ones being sent included.
  std::size_t Size() const { return mReportLog.size() + inFlight_.size(); }
  bool Empty() const { return Size() == 0; }
  bool NeedToSave() const { return mNeedToSave; }
  // Every report in order, the ones being sent first.
  std::deque<std::string> All() const;

 private:
  void Trim();

  std::deque<std::string> mReportLog;
  std::deque<std::string> inFlight_;  // taken out for this cycle; back to the front when not delivered
  bool mNeedToSave = false;
};

}  // namespace MoreGame
