#pragma once
// The engine's log: levels, sinks, and the free functions game code writes through.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

std::string_view LogLevelName(LogLevel level);

struct LogRecord {
  LogLevel level;
  std::string text;     // byte-exact UTF-8, as the caller wrote it
  std::string context;  // the object or component the message is about; may be empty
};

class Log {
 public:
  using Sink = std::function<void(const LogRecord&)>;

  void Write(LogLevel level, std::string_view text, std::string_view context = {});

  // Returns an id for RemoveSink. Sinks run in the order they were added.
  int AddSink(Sink sink);
  void RemoveSink(int id);

  // Echo every record to standard error (on by default; tests and the quiet app turn it off).
  void SetEcho(bool echo) { echo_ = echo; }
  bool Echo() const { return echo_; }

  std::size_t Count(LogLevel level) const { return counts_[static_cast<int>(level)]; }

  // The log the free functions write to: the current runtime's, else a process-wide one.
  static Log& Current();
  static void SetCurrent(Log* log);

 private:
  struct Entry {
    int id;
    Sink sink;
  };
  std::vector<Entry> sinks_;
  int next_id_ = 1;
  bool echo_ = true;
  std::size_t counts_[3] = {0, 0, 0};
};

void LogInfo(std::string_view text, std::string_view context = {});
void LogWarning(std::string_view text, std::string_view context = {});
void LogError(std::string_view text, std::string_view context = {});

}  // namespace eng
