#include "services/json/json_exception.h"

#include <cstdio>

#include "engine/core/log.h"

JSONException::JSONException() : message_(kGenericMessage) {}

JSONException::JSONException(std::string detail) : detail_(std::move(detail)), message_(kGenericMessage) {
  const std::string line = "JSONException=" + detail_;
  std::fputs((line + "\n").c_str(), stdout);
  // Standard output is lost on a device; the log is where a fault is looked for.
  eng::LogWarning(line);
}

JSONException::JSONException(std::string detail, std::exception_ptr inner)
    : detail_(std::move(detail)), message_(detail_), inner_(std::move(inner)) {}
