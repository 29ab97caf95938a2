/*
 * Converts floats to the shortest text that reads back unchanged, and parses such text, through
 * <charconv>, which ignores the locale.
 */
#include "engine/math/float_text.h"

#include <charconv>
#include <system_error>

namespace eng {

std::string FloatToText(float value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general);
  return std::string(buffer, result.ptr);
}

std::optional<float> ParseFloat(std::string_view text) {
  constexpr std::string_view kSpace = " \t\n\r\f\v";
  auto first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(kSpace) - first + 1);
  // from_chars accepts a minus sign but no plus, so the '+' is removed here; "+-1" must fail
  // instead of reading as -1.
  if (text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || text.front() == '-') return std::nullopt;
  }
  float value = 0.0f;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace eng
