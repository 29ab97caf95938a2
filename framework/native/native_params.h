#pragma once
// Composing the parameter texts of native actions. Fields are joined with the separator the
// action prescribes ("|", "," or "|||"); a field that holds that separator itself would shift
// every field after it on the native side, so such a text is refused, not sent.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

struct NativeField {
  std::string_view name;  // for the error message
  std::string_view text;
};

// The fields joined by `separator`; none, with an error naming `operation` and the field,
// when a field holds the separator.
std::optional<std::string> JoinNativeFields(std::string_view operation, std::string_view separator,
                                            std::initializer_list<NativeField> fields);

// "1" for true, "0" for false.
constexpr std::string_view NativeFlag(bool value) { return value ? "1" : "0"; }

// The number with exactly two decimals ("3.00", "-0.25"); never "-0.00".
std::string TwoDecimals(float value);
