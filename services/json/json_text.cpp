#include "services/json/json_text.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace {

// The UTF-8 length of a white-space code point at the end or start of s, or 0.
std::size_t WhiteAt(std::string_view s, std::size_t at) {
  const auto b = static_cast<unsigned char>(s[at]);
  if (b == ' ' || (b >= 0x09 && b <= 0x0D)) return 1;
  auto is = [&](std::string_view seq) { return s.substr(at, seq.size()) == seq; };
  if (is("\xC2\x85") || is("\xC2\xA0")) return 2;
  if (is("\xE1\x9A\x80") || is("\xE2\x80\xA8") || is("\xE2\x80\xA9") || is("\xE2\x80\xAF") || is("\xE2\x81\x9F") ||
      is("\xE3\x80\x80"))
    return 3;
  if (s.size() >= at + 3 && b == 0xE2 && static_cast<unsigned char>(s[at + 1]) == 0x80 &&
      static_cast<unsigned char>(s[at + 2]) >= 0x80 && static_cast<unsigned char>(s[at + 2]) <= 0x8A)
    return 3;  // U+2000 .. U+200A
  return 0;
}

// Strips one leading '+' that a sign-less parser would refuse.
std::string_view WithoutPlus(std::string_view s) {
  if (s.size() > 1 && s[0] == '+' && s[1] != '-' && s[1] != '+') return s.substr(1);
  return s;
}

}  // namespace

std::string TrimWhiteSpace(std::string_view s) {
  std::size_t begin = 0;
  while (begin < s.size()) {
    const std::size_t n = WhiteAt(s, begin);
    if (!n) break;
    begin += n;
  }
  std::size_t end = s.size();
  while (end > begin) {
    // Walk back to the start of the last code point.
    std::size_t start = end - 1;
    while (start > begin && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
    const std::size_t n = WhiteAt(s, start);
    if (!n || start + n != end) break;
    end = start;
  }
  return std::string(s.substr(begin, end - begin));
}

std::optional<std::int32_t> ParseDecimalInt32(std::string_view s) {
  s = WithoutPlus(s);
  if (s.empty()) return std::nullopt;
  std::int32_t value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, 10);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

std::optional<std::int32_t> ParseRadixInt32(std::string_view digits, int base) {
  if (digits.empty()) return std::nullopt;
  std::uint32_t value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

namespace {

// from_chars refuses a result out of range both ways; the platform's parsers take a value too
// small to represent as zero (signed), and only one too large as a failure.
bool Underflows(std::string_view s) {
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
  const std::string text(s);
  return c_locale && std::fabs(strtod_l(text.c_str(), nullptr, c_locale)) < 1.0;
}

template <class T>
std::optional<T> ParseReal(std::string_view s) {
  s = WithoutPlus(s);
  if (s.empty()) return std::nullopt;
  T value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  if (end != s.data() + s.size()) return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    if (!Underflows(s)) return std::nullopt;
    return s.front() == '-' ? -T(0) : T(0);
  }
  if (ec != std::errc() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

std::optional<double> ParseDouble(std::string_view s) { return ParseReal<double>(s); }

std::optional<float> ParseFloat(std::string_view s) {
  // The platform's words for the values no digits write.
  if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
  if (s == "Infinity" || s == "+Infinity") return std::numeric_limits<float>::infinity();
  if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
  return ParseReal<float>(s);
}

std::string FormatDouble(double d) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.15G", d);
  return buffer;
}
