/*
 * Turns text into digests, vectors and picks, and the clock into date stamps. The vector parsers
 * locate the commas and pass index ranges through PartBetween to ParseFloatPart, where bad input
 * becomes 0 instead of an error. The date stamps and the random pick read the clock and the random
 * source of FrameworkRuntime(), so they need that runtime; the other functions depend on their
 * arguments alone.
 */
#include "framework/text/text_utils.h"

#include <openssl/evp.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "framework/app/framework_runtime.h"

namespace {

// The length of the UTF-8 sequence that starts at `at`, or 0 when none starts there.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  std::uint32_t code = 0;
  // Lead bytes 0xC0 and 0xC1 could only begin overlong forms, and those above 0xF4 only codes past
  // 0x10FFFF, so the ranges leave them out. ASCII gives 0 too; Md5 handles it before calling.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  // Some wrong forms show only in the decoded value. E4 B8 AD decodes to 0x4E2D and passes with
  // length 3; ED A0 80 decodes to 0xD800, a surrogate, and gives 0.
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  if (overlong || surrogate || code > 0x10FFFF) return 0;
  return length;
}

// The whole trimmed part must be one number: " 1.5 " reads 1.5, while "1.5x", blank text and a
// value out of float's range read 0. The decimal sign is a point whatever the locale.
float ParseFloatPart(std::string_view text) {
  constexpr std::string_view kWhite = " \t\n\v\f\r";
  const std::size_t begin = text.find_first_not_of(kWhite);
  if (begin == std::string_view::npos) return 0.0f;
  text = text.substr(begin, text.find_last_not_of(kWhite) - begin + 1);
  // std::from_chars accepts a leading minus but no plus.
  if (text.starts_with('+')) text.remove_prefix(1);
  float value = 0.0f;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size()) return 0.0f;
  return value;
}

// str[from, to) as a number; an empty or reversed range reads 0.
float PartBetween(std::string_view str, std::size_t from, std::size_t to) {
  // Without this check to - from could wrap round to a huge length, and substr throws when from
  // lies past the end.
  if (from >= to || from >= str.size()) return 0.0f;
  return ParseFloatPart(str.substr(from, to - from));
}

struct LocalTime {
  int year, month, day, hour, minute, second;
};

LocalTime Now() {
  const eng::Clock& clock = FrameworkRuntime().GetClock();
  using namespace std::chrono;
  // The offset is added before the split into date and time, so it can move the date: 23:30 UTC
  // with an offset of 60 minutes gives 00:30 on the next day.
  const auto local = floor<seconds>(clock.Now()) + minutes(clock.UtcOffsetMinutes());
  const auto day = floor<days>(local);
  const year_month_day ymd(day);
  const hh_mm_ss<seconds> time(local - day);
  return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(time.hours().count()),
          static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count())};
}

}  // namespace

std::string YxUtilsText::Md5(std::string_view input) {
  std::string ascii;
  ascii.reserve(input.size());
  for (std::size_t i = 0; i < input.size();) {
    const unsigned char c = static_cast<unsigned char>(input[i]);
    if (c < 0x80) {
      ascii += static_cast<char>(c);
      ++i;
      continue;
    }
    ascii += '?';
    const std::size_t length = Utf8SequenceLength(input, i);
    // A valid sequence is skipped whole and a bad byte alone: C3 A9 adds one "?", but E4 B8 cut
    // off at the end of the text adds two.
    i += length ? length : 1;
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int digest_length = 0;
  EVP_Digest(ascii.data(), ascii.size(), digest, &digest_length, EVP_md5(), nullptr);
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (unsigned int i = 0; i < digest_length; ++i) {
    text += kHex[digest[i] >> 4];
    text += kHex[digest[i] & 0x0F];
  }
  return text;
}

eng::Vec3 YxUtilsText::ParseVector3String(std::string_view str) {
  const std::size_t c1 = str.find(',');
  if (c1 == std::string_view::npos) return eng::Vec3(0.0f);
  const std::size_t c2 = str.find(',', c1 + 1);
  if (c2 == std::string_view::npos) return eng::Vec3(0.0f);
  // For "(1, 2, 3)" the commas are at 2 and 5 and the size is 9, so the ranges are [1,2), [4,5)
  // and [7,8). A third comma would fall into the last part, which then reads 0.
  return eng::Vec3(PartBetween(str, 1, c1), PartBetween(str, c1 + 2, c2),
                   PartBetween(str, c2 + 2, str.size() - 1));
}

eng::Vec2 YxUtilsText::ParseVector2String(std::string_view str) {
  const std::size_t c = str.find(',');
  if (c == std::string_view::npos) return eng::Vec2(0.0f);
  return eng::Vec2(PartBetween(str, 1, c), PartBetween(str, c + 2, str.size() - 1));
}

eng::Vec2 YxUtilsText::ParsePositionString(std::string_view str) {
  const std::size_t c = str.find(',');
  if (c == std::string_view::npos || c == 0) return eng::Vec2(0.0f);
  // Starting right after the comma serves both spellings, as ParseFloatPart trims a space:
  // "(10,25)" and "(10, 25)" both give 10 and 25.
  return eng::Vec2(PartBetween(str, 1, c), PartBetween(str, c + 1, str.size() - 1));
}

std::string YxUtilsText::GetSystemYMDHMS() {
  // One reading of the clock supplies all the fields, so a stamp can't mix two moments around
  // midnight.
  const LocalTime t = Now();
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return buffer;
}

std::string YxUtilsText::GetSystemYMD() {
  const LocalTime t = Now();
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", t.year, t.month, t.day);
  return buffer;
}

std::string YxUtilsText::getRandomString(std::string_view str) {
  constexpr std::string_view kSeparator = "|||";
  std::vector<std::string_view> parts;
  std::size_t at = 0;
  while (true) {
    const std::size_t next = str.find(kSeparator, at);
    // The last part is added before the loop ends, so there is at least one part to pick from,
    // even for empty text. Separators match from the left: "a||||b" gives "a" and "|b".
    parts.push_back(str.substr(at, next == std::string_view::npos ? next : next - at));
    if (next == std::string_view::npos) break;
    at = next + kSeparator.size();
  }
  const int pick = FrameworkRuntime().GetRandom().Range(0, static_cast<int>(parts.size()));
  return std::string(parts[static_cast<std::size_t>(pick)]);
}

char* YxUtilsText::CreateAnsi(std::string_view str) {
  // A string_view need not end in a zero, so the terminator is written separately. Zeros inside
  // the text are copied, but AnsiToStr stops at the first.
  char* copy = new char[str.size() + 1];
  std::memcpy(copy, str.data(), str.size());
  copy[str.size()] = '\0';
  return copy;
}

// Matches the new[] in CreateAnsi, so only its pointers belong here; nullptr does nothing.
void YxUtilsText::ReleaseAnsi(char* ptr) { delete[] ptr; }

std::string YxUtilsText::AnsiToStr(const char* ptr) { return ptr ? std::string(ptr) : std::string(); }
