#pragma once
// The one checking helper: logs when a condition fails and hands the condition back,
// so callers write `if (!eng::Check(x, "...")) return marker;`.

#include <string_view>

#include "engine/core/log.h"

namespace eng {

inline bool Check(bool condition, std::string_view message, LogLevel level = LogLevel::Error,
                  std::string_view context = {}) {
  if (!condition) Log::Current().Write(level, message, context);
  return condition;
}

}  // namespace eng
