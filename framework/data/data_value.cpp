/*
 * Turns numbers and flags into text and back, where the value itself is an optional string, so
 * having none differs from holding an empty text. The numeric readers go through Text(), which
 * refuses none, and then through one of two templates that trim, parse and check the range. Text
 * that does not parse as a whole is a format error; a number too large for the target is an
 * overflow error.
 */
#include "framework/data/data_value.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

#include "engine/math/float_text.h"

namespace {

// The cast to unsigned char matters because isspace is undefined for negative char values. When
// all is blank, b reaches the end and e the beginning, so b < e fails and the result is empty.
std::string Trimmed(const std::string& s) {
  auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  auto b = std::find_if_not(s.begin(), s.end(), blank);
  auto e = std::find_if_not(s.rbegin(), s.rend(), blank).base();
  return b < e ? std::string(b, e) : std::string();
}

// Parses at full long long width first, then narrows, so "300" read as a byte gives wide = 300,
// above 255, and throws OverflowException instead of wrapping to 44.
template <class T>
T ParseInteger(const std::string& text, const char* type) {
  std::string t = Trimmed(text);
  const char* begin = t.data();
  const char* end = t.data() + t.size();
  // from_chars does not accept a leading plus, so it is stepped over here.
  if (begin != end && *begin == '+') ++begin;
  long long wide = 0;
  auto [ptr, ec] = std::from_chars(begin, end, wide);
  // Checked before the range: "12.5" stops at the dot, ptr is not end, and the text is refused
  // rather than cut to 12.
  if (begin == end || ptr != end || ec == std::errc::invalid_argument)
    throw FormatException("'" + text + "' is not a valid " + type);
  // The wide > 0 test keeps a negative number from turning into a huge unsigned one in the
  // comparison with the maximum.
  if (ec == std::errc::result_out_of_range || wide < static_cast<long long>(std::numeric_limits<T>::min()) ||
      (wide > 0 && static_cast<unsigned long long>(wide) > static_cast<unsigned long long>(std::numeric_limits<T>::max())))
    throw OverflowException("'" + text + "' is outside the range of " + type);
  return static_cast<T>(wide);
}

template <class T>
T ParseReal(const std::string& text, const char* type) {
  std::string t = Trimmed(text);
  const char* begin = t.data();
  const char* end = t.data() + t.size();
  if (begin != end && *begin == '+') ++begin;
  T value = 0;
  auto [ptr, ec] = std::from_chars(begin, end, value);
  if (begin == end || ptr != end || ec == std::errc::invalid_argument)
    throw FormatException("'" + text + "' is not a valid " + type);
  if (ec == std::errc::result_out_of_range) throw OverflowException("'" + text + "' is outside the range of " + type);
  return value;
}

}  // namespace

DataValue DataValue::From(const char* text) { return text ? DataValue(std::string(text)) : DataValue(); }

DataValue DataValue::From(float v) { return DataValue(eng::FloatToText(v)); }

// to_chars writes the shortest text that reads back as the same double, which fits well within 32
// characters.
DataValue DataValue::From(double v) {
  char buffer[32];
  auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return DataValue(std::string(buffer, ec == std::errc() ? ptr : buffer));
}

const std::string& DataValue::Text() const {
  if (!real_value_) throw ArgumentNullException("the value holds none");
  return *real_value_;
}

// Unlike the other conversions, this one accepts none and gives an empty text.
std::string DataValue::ToText() const { return real_value_.value_or(std::string()); }
float DataValue::ToFloat() const { return ParseReal<float>(Text(), "float"); }
double DataValue::ToDouble() const { return ParseReal<double>(Text(), "double"); }
int DataValue::ToInt() const { return ParseInteger<int>(Text(), "int"); }
std::uint32_t DataValue::ToUInt() const { return ParseInteger<std::uint32_t>(Text(), "uint"); }
std::uint8_t DataValue::ToByte() const { return ParseInteger<std::uint8_t>(Text(), "byte"); }
std::int64_t DataValue::ToLong() const { return ParseInteger<std::int64_t>(Text(), "long"); }

bool DataValue::ToBool() const {
  std::string t = Trimmed(Text());
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (t == "true") return true;
  if (t == "false") return false;
  throw FormatException("'" + Text() + "' is not a valid bool");
}

const DataValue& DataValue::Deref(const DataValue* value) {
  if (!value) throw NullReferenceException("the DataValue is none");
  return *value;
}
