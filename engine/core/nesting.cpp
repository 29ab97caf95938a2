#include "engine/core/nesting.h"

#include <algorithm>

namespace eng {

int JsonNesting(std::string_view text) {
  int depth = 0, deepest = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\')
        ++i;  // the escaped character, a quote included
      else if (c == '"')
        in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

namespace {

// The position just past `end` at or after `from`; the text's size when it never comes.
std::size_t Past(std::string_view text, std::size_t from, std::string_view end) {
  const std::size_t at = text.find(end, from);
  return at == std::string_view::npos ? text.size() : at + end.size();
}

// The position just past the '>' that closes the tag opened at `from`, quoted values skipped;
// `self_closing` tells whether it ends in "/>".
std::size_t PastTag(std::string_view text, std::size_t from, bool& self_closing) {
  char quote = 0;
  for (std::size_t i = from; i < text.size(); ++i) {
    const char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      self_closing = i > from && text[i - 1] == '/';
      return i + 1;
    }
  }
  self_closing = false;
  return text.size();
}

}  // namespace

int XmlNesting(std::string_view text) {
  int depth = 0, deepest = 0;
  std::size_t i = 0;
  while ((i = text.find('<', i)) != std::string_view::npos) {
    const std::string_view rest = text.substr(i);
    if (rest.starts_with("<!--")) {
      i = Past(text, i + 4, "-->");
    } else if (rest.starts_with("<![CDATA[")) {
      i = Past(text, i + 9, "]]>");
    } else if (rest.starts_with("<?")) {
      i = Past(text, i + 2, "?>");
    } else if (rest.starts_with("<!")) {
      bool ignored;
      i = PastTag(text, i + 2, ignored);  // a declaration such as the DOCTYPE
    } else if (rest.starts_with("</")) {
      bool ignored;
      i = PastTag(text, i + 2, ignored);
      if (depth > 0) --depth;
    } else {
      bool self_closing;
      i = PastTag(text, i + 1, self_closing);
      if (!self_closing) deepest = std::max(deepest, ++depth);
    }
  }
  return deepest;
}

}  // namespace eng
