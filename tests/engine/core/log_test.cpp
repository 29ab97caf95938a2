/*
 * Checks that Check returns its condition and logs only a false one at the given level, and that a
 * sink may add another during a delivery.
 */
#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/testing/log_capture.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(Log, CheckLogsOnlyOnFailureAndReturnsTheCondition) {
  testing::LogCapture capture;
  EXPECT_TRUE(Check(true, "never shown"));
  EXPECT_FALSE(Check(false, "播放声音失败: key", LogLevel::Warning));
  ASSERT_EQ(capture.Records().size(), 1u);
  EXPECT_EQ(capture.Records()[0].level, LogLevel::Warning);
  EXPECT_EQ(capture.Records()[0].text, "播放声音失败: key");
}

TEST(Log, SinksMayAddSinksWhileARecordIsDelivered) {
  Log log;
  log.SetEcho(false);
  int inner_calls = 0;
  log.AddSink([&](const LogRecord&) {
    if (inner_calls == 0) log.AddSink([&](const LogRecord&) { ++inner_calls; });
  });
  log.Write(LogLevel::Info, "first");
  log.Write(LogLevel::Info, "second");
  // Leaves open whether a sink added during "first" gets that record too; one call over both
  // writes is enough.
  EXPECT_GE(inner_calls, 1);
  EXPECT_EQ(log.Count(LogLevel::Info), 2u);
}

}  // namespace
}  // namespace eng
