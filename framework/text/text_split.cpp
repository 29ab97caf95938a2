/*
 * Cuts a text at each separator and returns the parts in order as owned strings.
 */
#include "framework/text/text_split.h"

std::vector<std::string> SplitText(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t begin = 0;
  for (std::size_t end; (end = text.find(separator, begin)) != std::string_view::npos; begin = end + 1)
    parts.emplace_back(text.substr(begin, end - begin));
  // Runs even when nothing is left, so "a," gives "a" and "".
  parts.emplace_back(text.substr(begin));
  return parts;
}
