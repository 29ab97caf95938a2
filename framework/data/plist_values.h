#pragma once
// Property lists (XML or binary, read by libplist) as values of one tree type.
//
// Dictionaries become objects in file order, arrays arrays; strings, booleans, integers and
// reals stay what they are; a date becomes its ISO 8601 UTC text ("2024-05-01T12:00:00Z"),
// data a binary value, a UID an unsigned integer.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using PlistValue = nlohmann::ordered_json;

// The property list held in `bytes`; none, with `error` (when given) saying why, when it is
// not one, nests deeper than kMaxPlistDepth or (a binary list, whose values may be shared)
// reads as more than kMaxPlistValues values.
std::optional<PlistValue> ParsePlist(std::string_view bytes, std::string* error = nullptr);

inline constexpr int kMaxPlistDepth = 200;
inline constexpr std::uint64_t kMaxPlistValues = 1u << 16;
