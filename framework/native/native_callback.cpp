/*
 * Splits the native layer's callback text into tag, value and action, and refuses text without
 * exactly two separators or with outer parts that are not integers. ParseNativeCallback finds the
 * separators first, then gives the outer parts to ParseDecimalInt and words its errors with
 * QuoteForLog. The returned value is not a copy, so the parsed text must outlive the message.
 */
#include "framework/native/native_callback.h"

#include <charconv>

std::optional<int> ParseDecimalInt(std::string_view text) {
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    // from_chars reads a minus but no plus, so the plus is stripped by hand; without this test
    // "+-5" would pass as -5.
    if (text.starts_with('-')) return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // An out-of-range number sets ec, and leftover text such as the "a" of "12a" leaves ptr short of
  // end.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::string QuoteForLog(std::string_view text, std::size_t max_bytes) {
  if (text.size() <= max_bytes) return "\"" + std::string(text) + "\"";
  // With max_bytes 64 and a two-byte character at bytes 63 and 64, cut steps back to 63 and the
  // whole character is dropped.
  std::size_t cut = max_bytes;
  // Step back over continuation bytes so the cut never splits a character.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return "\"" + std::string(text.substr(0, cut)) + "\"... (" + std::to_string(text.size()) +
         " bytes)";
}

std::optional<NativeCallbackMessage> ParseNativeCallback(std::string_view text,
                                                         std::string* error) {
  const std::size_t first = text.find(kNativeCallbackSeparator);
  const std::size_t second = first == std::string_view::npos
                                 ? std::string_view::npos
                                 : text.find(kNativeCallbackSeparator, first + kNativeCallbackSeparator.size());
  const bool extra = second != std::string_view::npos &&
                     text.find(kNativeCallbackSeparator, second + kNativeCallbackSeparator.size()) !=
                         std::string_view::npos;
  if (second == std::string_view::npos || extra) {
    if (error) {
      std::size_t parts = 1;
      for (std::size_t at = text.find(kNativeCallbackSeparator); at != std::string_view::npos;
           at = text.find(kNativeCallbackSeparator, at + kNativeCallbackSeparator.size()))
        ++parts;
      *error = "a callback message has " + std::to_string(parts) +
               " parts, not tag#$#value#$#action: " + QuoteForLog(text);
    }
    return std::nullopt;
  }
  const std::string_view tag_text = text.substr(0, first);
  const std::size_t value_at = first + kNativeCallbackSeparator.size();
  // For "7#$#Y#$#119", first is 1, value_at 4 and second 5, so the value is the one byte "Y".
  const std::string_view value = text.substr(value_at, second - value_at);
  const std::string_view action_text = text.substr(second + kNativeCallbackSeparator.size());
  const std::optional<int> tag = ParseDecimalInt(tag_text);
  const std::optional<int> action = ParseDecimalInt(action_text);
  if (!tag || !action) {
    // When both numbers are bad, only the tag is reported.
    if (error)
      *error = std::string("the ") + (tag ? "action " + QuoteForLog(action_text) : "tag " + QuoteForLog(tag_text)) +
               " of a callback message is not a decimal integer";
    return std::nullopt;
  }
  return NativeCallbackMessage{*tag, value, *action};
}
