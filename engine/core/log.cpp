/*
 * Counts each record by level, echoes it to standard error when echo is on, then hands it to the
 * sinks in turn. The free functions write to whichever log is current at the time of the call.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace eng {
namespace {
Log g_process_log;
// Not owned: a log set here must be unset before it is destroyed, or the free functions would
// write through a dangling pointer.
Log* g_current_log = nullptr;
}  // namespace

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view text, std::string_view context) {
  ++counts_[static_cast<int>(level)];
  LogRecord record{level, std::string(text), std::string(context)};
  if (echo_) {
    if (record.context.empty())
      std::fprintf(stderr, "[%s] %s\n", LogLevelName(level).data(), record.text.c_str());
    else
      std::fprintf(stderr, "[%s] %s (%s)\n", LogLevelName(level).data(), record.text.c_str(),
                   record.context.c_str());
  }
  // A sink may add or remove sinks, so each is copied before it runs.
  for (std::size_t i = 0; i < sinks_.size(); ++i) {
    // The size is read afresh each turn, so a sink added by a running one also receives this
    // record.
    Sink sink = sinks_[i].sink;
    sink(record);
  }
}

int Log::AddSink(Sink sink) {
  sinks_.push_back({next_id_, std::move(sink)});
  return next_id_++;
}

void Log::RemoveSink(int id) {
  std::erase_if(sinks_, [id](const Entry& e) { return e.id == id; });
}

Log& Log::Current() { return g_current_log ? *g_current_log : g_process_log; }
void Log::SetCurrent(Log* log) { g_current_log = log; }

void LogInfo(std::string_view text, std::string_view context) {
  Log::Current().Write(LogLevel::Info, text, context);
}
void LogWarning(std::string_view text, std::string_view context) {
  Log::Current().Write(LogLevel::Warning, text, context);
}
void LogError(std::string_view text, std::string_view context) {
  Log::Current().Write(LogLevel::Error, text, context);
}

}  // namespace eng
