#pragma once
// Text helpers of YxUtils: the MD5 text form, vector texts, date stamps, a random pick among
// alternatives, and zero-terminated native text buffers.

#include <string>
#include <string_view>

#include "engine/math/types.h"

namespace YxUtilsText {
// MD5 of the text as ASCII: every character outside 7-bit ASCII (a whole UTF-8 sequence, or
// a byte that starts none) counts as "?". 32 upper-case hexadecimal digits. The server side
// of the request signature computes it the same way.
std::string Md5(std::string_view input);

// "(x, y, z)": the opening and closing characters and the one character after each comma
// are skipped; a part that does not parse reads 0; fewer than two commas give zero.
eng::Vec3 ParseVector3String(std::string_view str);
// "(x, y)" in the same way; no comma gives zero.
eng::Vec2 ParseVector2String(std::string_view str);
// "(x,y)" or "(x, y)": nothing after the comma is skipped; no comma, or one at the start,
// gives zero.
eng::Vec2 ParsePositionString(std::string_view str);

// The run's local date and time now: "yyyyMMddHHmmss" and "yyyyMMdd".
std::string GetSystemYMDHMS();
std::string GetSystemYMD();

// One of the parts between "|||" (empty parts count), chosen with the run's random source;
// a text without "|||" comes back whole.
std::string getRandomString(std::string_view str);

// A zero-terminated copy of `str` in native memory (UTF-8); release it with ReleaseAnsi.
char* CreateAnsi(std::string_view str);
void ReleaseAnsi(char* ptr);
// The zero-terminated text at `ptr`; empty for nullptr.
std::string AnsiToStr(const char* ptr);
}  // namespace YxUtilsText
