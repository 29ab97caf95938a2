#pragma once
// Text helpers of the JSON object model: trimming and the number conversions of its values.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Without surrounding Unicode white space.
std::string TrimWhiteSpace(std::string_view s);

// Decimal 32-bit integer, a leading sign allowed; none when it does not convert or is out of
// range.
std::optional<std::int32_t> ParseDecimalInt32(std::string_view s);
// Digits of the base (16 or 8) as an unsigned 32-bit value read as two's complement; none when
// it does not convert or needs more than 32 bits.
std::optional<std::int32_t> ParseRadixInt32(std::string_view digits, int base);
// Decimal floating-point text with '.' as the decimal point, a leading sign allowed. A value too
// small for the type reads as zero of its sign; one too large fails. ParseFloat also takes the
// words "NaN", "Infinity" and "-Infinity".
std::optional<double> ParseDouble(std::string_view s);
std::optional<float> ParseFloat(std::string_view s);

// The general format with up to 15 significant digits ("1.5", "1000", "1E+20", "1E-05").
std::string FormatDouble(double d);
