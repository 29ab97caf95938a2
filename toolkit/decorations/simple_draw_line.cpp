#include "toolkit/decorations/simple_draw_line.h"

#include <string>

#include "engine/core/log.h"

bool SimpleDrawLine::CheckLine(std::string_view lineName) {
  // No line is ever created in this program, so every name is unknown.
  eng::Log::Current().Write(eng::LogLevel::Error, std::string(lineName) + " 未被创建，请先使用 Create 方法创建！！", "");
  return false;
}
