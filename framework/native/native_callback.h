#pragma once
// The incoming callback text of the native layer: "tag#$#value#$#action", three parts
// exactly, empty parts counted; tag and action are decimal integers, value any text.

#include <optional>
#include <string>
#include <string_view>

inline constexpr std::string_view kNativeCallbackSeparator = "#$#";

struct NativeCallbackMessage {
  int tag = 0;
  std::string_view value;  // a view into the parsed text
  int action = 0;
};

// The message, or none with `error` (when given) saying why the text is not one.
std::optional<NativeCallbackMessage> ParseNativeCallback(std::string_view text,
                                                         std::string* error = nullptr);

// A whole decimal integer with an optional sign ("-12", "+3", "7"): nothing else around it,
// within the range of int. None otherwise.
std::optional<int> ParseDecimalInt(std::string_view text);

// `text` cut to at most `max_bytes` (at a UTF-8 character boundary) and quoted, for log lines
// about outside input.
std::string QuoteForLog(std::string_view text, std::size_t max_bytes = 64);
