#pragma once

#include <string>
#include <string_view>

#include "engine/core/utf8.h"

struct CharAtExtention {
  // The character (a UTF-8 sequence) at index of s, counted in characters; empty when index
  // is outside s.
  static std::string CharAt(std::string_view s, int index) {
    if (index < 0) return {};
    std::size_t at = 0;
    for (int i = 0; at < s.size(); ++i) {
      const char32_t c = eng::NextCodePoint(s, at);
      if (i == index) {
        std::string out;
        eng::AppendUtf8(out, c);
        return out;
      }
    }
    return {};
  }
};
