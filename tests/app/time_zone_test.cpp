// The phone's time zone: this machine's unless a run sets one, and what the promotion's local
// times read in it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/game_host.h"
#include "app/time_zone.h"
#include "app/trace.h"
#include "engine/testing/temp_folder.h"
#include "services/promote/promote_texts.h"
#include "services/promote/report_log.h"
#include "tests/source_tree.h"

namespace {

// Sets TZ for the scope (POSIX rules need no zone database), then puts the old one back.
class ZoneScope {
 public:
  explicit ZoneScope(const char* tz) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ZoneScope() {
    if (old_)
      setenv("TZ", old_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

// The first report's fields, made in a run launched with `offset` (none: the machine's).
nlohmann::json ReportOfARun(std::optional<int> offset, int& clock_offset) {
  eng::testing::TempFolder data;
  tiara::Trace trace("");
  tiara::HostOptions options;
  options.content_dir = tiara::source_tree::kContentDir;
  options.data_dir = data.Path();
  options.utc_offset_minutes = offset;
  tiara::GameHost host(options, trace);
  host.Launch();
  clock_offset = host.rt().GetClock().UtcOffsetMinutes();
  MoreGame::ReportLog& log = MoreGame::ReportLog::Of();
  log.Clear();
  log.ReportAd("com.a", "show", "", "inner", "inter", "inner", "", "", "", "");
  return nlohmann::json::parse(log.All().at(0));
}

std::string UtcMinus5Now() {
  const std::time_t t = std::time(nullptr) - 5 * 3600;
  std::tm parts{};
  gmtime_r(&t, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H", &parts);
  return text;
}

TEST(TimeZone, ARunInUtcMinus5ReportsItsLocalTimeAndZone) {
  ZoneScope utc("UTC0");  // the machine's zone must not be what makes it pass
  int offset = 0;
  const nlohmann::json report = ReportOfARun(-300, offset);
  EXPECT_EQ(offset, -300);
  EXPECT_EQ(report.value("localTimeZone", ""), "-+05:00");
  EXPECT_EQ(report.value("localTime", "").substr(0, 13), UtcMinus5Now()) << report.dump();
}

TEST(TimeZone, WithoutOneARunTakesTheMachinesZone) {
  for (const auto& [tz, minutes, text] : {std::tuple{"EST5", -300, "-+05:00"}, std::tuple{"IST-5:30", 330, "+05:00"},
                                          std::tuple{"UTC0", 0, "+00:00"}}) {
    ZoneScope zone(tz);
    EXPECT_EQ(tiara::MachineUtcOffsetMinutes(std::chrono::system_clock::now()), minutes) << tz;
    int offset = 0;
    EXPECT_EQ(ReportOfARun(std::nullopt, offset).value("localTimeZone", ""), text) << tz;
    EXPECT_EQ(offset, minutes) << tz;
  }
}

TEST(TimeZone, OffsetTexts) {
  const std::vector<std::pair<std::string, std::optional<int>>> cases = {
      {"UTC", 0},          {"Z", 0},           {"+00:00", 0},        {"-05:00", -300},  {"UTC-5", -300},
      {"+0530", 330},      {"+5:45", 345},     {"UTC+14", 840},      {"-12", -720},     {"+14:01", std::nullopt},
      {"05:00", std::nullopt}, {"+5:60", std::nullopt}, {"-05:0", std::nullopt}, {"+", std::nullopt},
      {"EST", std::nullopt},   {"+05:00x", std::nullopt}, {"+123", std::nullopt},
  };
  for (const auto& [text, minutes] : cases) EXPECT_EQ(tiara::ParseUtcOffsetMinutes(text), minutes) << text;
}

}  // namespace
