/*
 * Checks that floats are written as short decimal text and parsed back to exactly the same bits.
 * Both directions run on a table of known texts and on samples across the float range, and the
 * parser is then tested alone on input it must accept or refuse.
 */
#include "engine/math/float_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

namespace eng {
namespace {

TEST(FloatText, ShortestTextThatReadsBack) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {0.6f, "0.6"},     {1.0f, "1"},         {0.1f, "0.1"},       {12.34f, "12.34"},
      {-2.5f, "-2.5"},   {100000.0f, "100000"}, {1e7f, "1e+07"},   {1e-5f, "1e-05"},
      {0.0001f, "0.0001"}, {1.0f / 3.0f, "0.33333334"}, {0.0f, "0"}, {-0.0f, "-0"},
      {3.4028235e38f, "3.4028235e+38"}, {123456792.0f, "1.2345679e+08"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FloatToText(c.value), c.text);
    auto back = ParseFloat(c.text);
    ASSERT_TRUE(back.has_value()) << c.text;
    // Bits are compared because 0 == -0 as floats, which would hide a lost sign.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(*back), std::bit_cast<std::uint32_t>(c.value)) << c.text;
  }
  // Every finite float reads back bit for bit; sample the whole range.
  for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 40503) {
    // The counter is 64 bits wide so that it can pass 0xFFFFFFFF and end the loop; a 32-bit one
    // would wrap round.
    float f = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    if (!std::isfinite(f)) continue;
    auto back = ParseFloat(FloatToText(f));
    ASSERT_TRUE(back.has_value()) << FloatToText(f);
    ASSERT_EQ(std::bit_cast<std::uint32_t>(*back), static_cast<std::uint32_t>(bits)) << FloatToText(f);
  }
}

TEST(FloatText, ParseTakesTheWholeTextOrNothing) {
  struct Case {
    const char* text;
    std::optional<float> value;
  };
  // Surrounding blanks and a leading plus are accepted, but any leftover character refuses the
  // whole text. A number too large for a float gives no value, not infinity, although the word
  // "inf" is read as infinity.
  const Case cases[] = {
      {"0.6", 0.6f},   {" 1.5\t", 1.5f}, {"+2", 2.0f},          {"-3e2", -300.0f}, {".5", 0.5f},
      {"7.", 7.0f},    {"1E3", 1000.0f}, {"", std::nullopt},    {"  ", std::nullopt},
      {"abc", std::nullopt}, {"1.5x", std::nullopt}, {"1,5", std::nullopt}, {"+-1", std::nullopt},
      {"+", std::nullopt}, {"1e39", std::nullopt}, {"-1e39", std::nullopt}, {"1 2", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseFloat(c.text), c.value) << '"' << c.text << '"';
  EXPECT_TRUE(std::isinf(*ParseFloat("inf")));
}

}  // namespace
}  // namespace eng
