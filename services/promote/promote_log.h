#pragma once
// The promotion log: "PROMOTE: " + message at info, warning or error level, written only
// while isPromoteLogEnabled is on (nothing turns it on; a developer may).

#include <exception>
#include <string_view>

namespace MoreGame {

class PromoteLog {
 public:
  static inline bool isPromoteLogEnabled = false;

  static void Log(std::string_view msg);
  static void LogWarning(std::string_view msg);
  static void LogError(std::string_view msg);
  static void LogError(const std::exception& error);
};

}  // namespace MoreGame
