#pragma once
// A value that writes its own JSON text in place of itself.

#include <optional>
#include <string>

class JSONString {
 public:
  virtual ~JSONString() = default;
  // The value's JSON text; none is a fault that the writers report.
  virtual std::optional<std::string> ToJSONString() const = 0;
};
