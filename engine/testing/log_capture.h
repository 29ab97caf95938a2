#pragma once
// Captures every record written to a log while it lives (and silences the echo).

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace eng::testing {

class LogCapture {
 public:
  explicit LogCapture(Log& log = Log::Current());
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogRecord>& Records() const { return records_; }
  // True when a record of that level (any level when none is given) contains the text.
  bool Contains(std::string_view text) const;
  bool Contains(LogLevel level, std::string_view text) const;
  std::size_t Count(LogLevel level) const;
  void Clear() { records_.clear(); }

 private:
  Log& log_;
  int sink_id_;
  bool old_echo_;
  std::vector<LogRecord> records_;
};

}  // namespace eng::testing
