#pragma once
// Float <-> text in the invariant form: '.' as the decimal point, no grouping.

#include <optional>
#include <string>
#include <string_view>

namespace eng {

// The shortest text that reads back to exactly this float: 0.6f -> "0.6", 1.0f -> "1",
// 100000 -> "100000"; exponent form for very small or large values ("1e-05", "1e+07").
// Infinities and NaN read "inf", "-inf", "nan".
std::string FloatToText(float value);

// The float the whole text spells (surrounding ASCII white space and a leading '+' allowed).
// None for anything else, including a magnitude the float range cannot hold (too large,
// or below the smallest subnormal).
std::optional<float> ParseFloat(std::string_view text);

}  // namespace eng
