#pragma once
// UTF-8 decoding and encoding, one code point at a time.

#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// One code point from text[i] (i < text.size()), advancing i. A malformed or overlong
// sequence, a surrogate or a value past U+10FFFF gives U+FFFD and skips one byte.
char32_t NextCodePoint(std::string_view text, std::size_t& i);

// Appends the UTF-8 form of c; a surrogate or a value past U+10FFFF appends U+FFFD.
void AppendUtf8(std::string& out, char32_t c);

}  // namespace eng
