/*
 * Strict conversions from text to the field types of packets. Each method trims the text, parses
 * it and range-checks it where needed, and hands anything unusable to Fail, which throws with the
 * untrimmed text in the message.
 */
#include "services/net/net_packages.h"

#include <charconv>
#include <stdexcept>

#include "services/json/json_text.h"

namespace VENKO {
namespace {

// Never returns; the return type T only lets the call stand as a branch of a conditional
// expression.
template <class T>
T Fail(std::string_view value, const char* kind) {
  throw std::invalid_argument("\"" + std::string(value) + "\" is not " + kind);
}

std::optional<std::int64_t> ParseInt64(std::string_view s) {
  const std::string t = TrimWhiteSpace(s);
  std::string_view v = t;
  // from_chars does not accept a leading plus, so "+5" is parsed as "5". A lone "+" is kept and
  // fails below.
  if (v.size() > 1 && v[0] == '+') v.remove_prefix(1);
  std::int64_t n = 0;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  // The end check rejects trailing characters: "12a" stops at the "a". Overflow shows up in ec.
  if (v.empty() || ec != std::errc() || end != v.data() + v.size()) return std::nullopt;
  return n;
}

}  // namespace

double StringConvertPackege::To_double(std::string_view value) {
  const auto d = ParseDouble(TrimWhiteSpace(value));
  return d ? *d : Fail<double>(value, "a number");
}

float StringConvertPackege::To_float(std::string_view value) {
  const auto f = ParseFloat(TrimWhiteSpace(value));
  return f ? *f : Fail<float>(value, "a number");
}

bool StringConvertPackege::To_bool(std::string_view value) {
  std::string t = TrimWhiteSpace(value);
  for (char& c : t) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (t == "true") return true;
  if (t == "false") return false;
  return Fail<bool>(value, "true or false");
}

std::uint8_t StringConvertPackege::To_byte(std::string_view value) {
  // Parsed as 64 bits first, so "256" is refused instead of wrapping to 0.
  const auto n = ParseInt64(value);
  return n && *n >= 0 && *n <= 255 ? static_cast<std::uint8_t>(*n) : Fail<std::uint8_t>(value, "a byte");
}

std::int64_t StringConvertPackege::To_long(std::string_view value) {
  const auto n = ParseInt64(value);
  return n ? *n : Fail<std::int64_t>(value, "a 64-bit integer");
}

std::int32_t StringConvertPackege::To_int(std::string_view value) {
  const auto n = ParseDecimalInt32(TrimWhiteSpace(value));
  return n ? *n : Fail<std::int32_t>(value, "a 32-bit integer");
}

}  // namespace VENKO
