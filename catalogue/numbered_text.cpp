/*
 * Expands a pattern by copying the text before each brace group, then the zero-padded number.
 */
#include "catalogue/numbered_text.h"

#include <charconv>

namespace catalogue_rows {

std::string Numbered(std::string_view pattern, int number) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  const std::string_view text(digits, static_cast<std::size_t>(end - digits));

  std::string out;
  out.reserve(pattern.size() + 2);
  std::size_t at = 0;
  while (at < pattern.size()) {
    const std::size_t open = pattern.find('{', at);
    const std::size_t close = open == std::string_view::npos ? open : pattern.find('}', open);
    // An unclosed brace ends the search; the remainder is copied as it stands.
    if (close == std::string_view::npos) break;
    out.append(pattern, at, open - at);
    const std::size_t width = close - open - 1;
    // Pads but does not cut: 123 in "{NN}" gives "123".
    if (width > text.size()) out.append(width - text.size(), '0');
    out += text;
    at = close + 1;
  }
  out.append(pattern.substr(at));
  return out;
}

}  // namespace catalogue_rows
