#pragma once
// DataValue: a value kept as text, with conversions to and from numbers, flags and text.
// A conversion out of text that the target type rejects raises FormatException, a number
// outside the type's range OverflowException, a value holding none ArgumentNullException.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

struct FormatException : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};
struct OverflowException : std::out_of_range {
  using std::out_of_range::out_of_range;
};
struct ArgumentNullException : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};
struct NullReferenceException : std::logic_error {
  using std::logic_error::logic_error;
};

class DataValue {
 public:
  DataValue() = default;
  explicit DataValue(std::optional<std::string> text) : real_value_(std::move(text)) {}

  const std::optional<std::string>& RealValue() const { return real_value_; }
  void SetRealValue(std::optional<std::string> text) { real_value_ = std::move(text); }

  static DataValue From(const std::string& text) { return DataValue(text); }
  static DataValue From(const char* text);  // nullptr stays none
  static DataValue From(float v);
  static DataValue From(double v);
  static DataValue From(int v) { return DataValue(std::to_string(v)); }
  static DataValue From(std::uint32_t v) { return DataValue(std::to_string(v)); }
  static DataValue From(std::uint8_t v) { return DataValue(std::to_string(v)); }
  static DataValue From(std::int64_t v) { return DataValue(std::to_string(v)); }
  static DataValue From(bool v) { return DataValue(std::string(v ? "True" : "False")); }

  std::string ToText() const;
  float ToFloat() const;
  double ToDouble() const;
  int ToInt() const;
  std::uint32_t ToUInt() const;
  std::uint8_t ToByte() const;
  std::int64_t ToLong() const;
  bool ToBool() const;  // "True" or "False" in any letter case, blanks around allowed

  // The value behind a reference that may be none.
  static const DataValue& Deref(const DataValue* value);

 private:
  const std::string& Text() const;
  std::optional<std::string> real_value_;
};
