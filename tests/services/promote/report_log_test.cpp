// The stored report log: its form in the preferences, the old form, the cap, pausing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/platform/preferences.h"
#include "services/promote/report_log.h"
#include "tests/services/promote/promote_test_util.h"

namespace {

using namespace MoreGame;
using promote_test::PromoteTest;

// Stored gives the text held in the preferences and reports() the shared log, so a test can
// compare what is stored with what is in memory.
class ReportLogTest : public PromoteTest {
 protected:
  std::string Stored() { return prefs().GetString(ReportLog::MORE_GAME_REPORT_EVENT); }
  ReportLog& reports() { return ReportLog::Of(); }
};

// Both texts contain "+++", the separator of the old form, so a plain split would tear them apart.
// Clear followed by InitReportLog shows that the reports come back from the preferences and not
// from memory.
TEST_F(ReportLogTest, AnyTextInsideAReportSurvivesTheStoredForm) {
  reports().Append(R"({"a":"x+++y"})");
  reports().Append("line\nbreak \"quoted\" +++");
  reports().SaveReportLog();
  EXPECT_FALSE(reports().NeedToSave());
  const auto before = reports().All();
  reports().Clear();
  reports().InitReportLog();
  EXPECT_EQ(reports().All(), before);
  EXPECT_EQ(nlohmann::json::parse(Stored()).size(), 2u);
  reports().Clear();
  reports().SaveReportLog();
  EXPECT_EQ(Stored(), "") << "an empty log is stored as an empty text";
}

TEST_F(ReportLogTest, TheOldFormIsReadOnceAndRewritten) {
  struct Case {
    const char* stored;
    std::vector<std::string> reports;
  };
  for (const Case& c : {Case{"{\"r\":1}+++{\"r\":2}+++", {"{\"r\":1}", "{\"r\":2}"}},
                        Case{"+++{\"r\":3}+++", {"{\"r\":3}"}}, Case{"+++", {}}, Case{"{\"r\":4}", {"{\"r\":4}"}}}) {
    // The log is one shared object, so each case first drops what the previous case read.
    reports().Clear();
    prefs().SetString(ReportLog::MORE_GAME_REPORT_EVENT, c.stored);
    reports().InitReportLog();
    const auto all = reports().All();
    EXPECT_EQ(std::vector<std::string>(all.begin(), all.end()), c.reports) << c.stored;
    // The "+++" case yields no reports and skips this check, because json::parse throws on text
    // that is not JSON.
    if (!c.reports.empty()) {
      EXPECT_EQ(nlohmann::json::parse(Stored()), nlohmann::json(c.reports)) << c.stored;
    }
  }
}

TEST_F(ReportLogTest, AtMost2000ReportsTheOldestGoFirst) {
  // Fills the log to the cap with r0 to r1999. The next report then pushes out r0, which leaves r1
  // in front.
  for (int i = 0; i < 2000; ++i) reports().Append("r" + std::to_string(i));
  reports().ReportAd("newest", "show", "", "inner", "inter", "inner", "", "", "", "");
  EXPECT_EQ(reports().Size(), 2000u);
  EXPECT_EQ(reports().All().front(), "r1");
  EXPECT_NE(reports().All().back().find("newest"), std::string::npos);
}

TEST_F(ReportLogTest, PausingSavesTheLogAtOnce) {
  PromoteManager* manager = Manager();
  ASSERT_NE(manager, nullptr);
  Frames(1);
  PromoteManager::ReportAd("p", "click", "", "inner", "inter", "inner", "", "", "", "");
  // Nothing has been saved up to here, so the value found below must come from the pause.
  EXPECT_EQ(prefs().SavedValue(ReportLog::MORE_GAME_REPORT_EVENT), std::nullopt);
  rt().SetPause(true);
  Frames(1);
  const auto saved = prefs().SavedValue(ReportLog::MORE_GAME_REPORT_EVENT);
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(nlohmann::json::parse(Stored()).size(), 1u);
}

}  // namespace
