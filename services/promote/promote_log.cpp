/*
 * Each call tests isPromoteLogEnabled first, so a disabled log builds no string. Text messages get
 * the prefix, while the exception overload passes what() on as it stands.
 */
#include "services/promote/promote_log.h"

#include <string>

#include "engine/core/log.h"

namespace MoreGame {

void PromoteLog::Log(std::string_view msg) {
  if (isPromoteLogEnabled) eng::LogInfo("PROMOTE: " + std::string(msg));
}

void PromoteLog::LogWarning(std::string_view msg) {
  if (isPromoteLogEnabled) eng::LogWarning("PROMOTE: " + std::string(msg));
}

void PromoteLog::LogError(std::string_view msg) {
  if (isPromoteLogEnabled) eng::LogError("PROMOTE: " + std::string(msg));
}

void PromoteLog::LogError(const std::exception& error) {
  if (isPromoteLogEnabled) eng::LogError(error.what());
}

}  // namespace MoreGame
