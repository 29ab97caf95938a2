/*
 * Builds the parameter texts that native actions take, from separate fields and from floats.
 */
#include "framework/native/native_params.h"

#include <cstdio>

#include "engine/core/log.h"
#include "framework/native/native_callback.h"

std::optional<std::string> JoinNativeFields(std::string_view operation, std::string_view separator,
                                            std::initializer_list<NativeField> fields) {
  std::string joined;
  bool first = true;
  for (const NativeField& field : fields) {
    if (field.text.find(separator) != std::string_view::npos) {
      eng::LogError(std::string(operation) + ": the " + std::string(field.name) + " " + QuoteForLog(field.text) +
                    " holds the separator \"" + std::string(separator) + "\"; the call is not sent");
      return std::nullopt;
    }
    // A flag is needed because joined may still be empty after the first field: "" and "a" with
    // "," must give ",a".
    if (!first) joined += separator;
    first = false;
    joined += field.text;
  }
  return joined;
}

std::string TwoDecimals(float value) {
  // The largest float has 39 digits before the point, so 64 bytes are enough.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
  std::string text = buffer;
  // A small negative such as -0.001 rounds to "-0.00".
  if (text == "-0.00") text = "0.00";
  return text;
}
