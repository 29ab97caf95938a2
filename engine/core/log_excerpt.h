#pragma once
// How much of outside text (a key, a path, a value refused) a log line quotes.

#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

inline constexpr std::size_t kMaxLoggedExcerpt = 200;

// `text` itself when it is no longer than kMaxLoggedExcerpt, else its first bytes up to that
// (cut at a UTF-8 character boundary) and "… (N bytes)".
std::string LogExcerpt(std::string_view text);

}  // namespace eng
