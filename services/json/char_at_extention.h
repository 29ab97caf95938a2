#pragma once

#include <string>
#include <string_view>

struct CharAtExtention {
  // The one-character text at index of s; empty when index is outside s.
  static std::string CharAt(std::string_view s, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= s.size()) return {};
    return std::string(1, s[static_cast<std::size_t>(index)]);
  }
};
