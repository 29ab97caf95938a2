/*
 * Copies each record a log emits into a list for later search by text and level.
 */
#include "engine/testing/log_capture.h"

namespace eng::testing {

LogCapture::LogCapture(Log& log) : log_(log), old_echo_(log.Echo()) {
  sink_id_ = log_.AddSink([this](const LogRecord& r) { records_.push_back(r); });
  log_.SetEcho(false);
}

// The sink holds `this`, so it must be gone before records_ is destroyed; the echo returns to the
// setting read at construction, not simply to on.
LogCapture::~LogCapture() {
  log_.RemoveSink(sink_id_);
  log_.SetEcho(old_echo_);
}

bool LogCapture::Contains(std::string_view text) const {
  for (const auto& r : records_)
    if (r.text.find(text) != std::string::npos) return true;
  return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  for (const auto& r : records_)
    if (r.level == level && r.text.find(text) != std::string::npos) return true;
  return false;
}

std::size_t LogCapture::Count(LogLevel level) const {
  std::size_t n = 0;
  for (const auto& r : records_) n += r.level == level;
  return n;
}

}  // namespace eng::testing
