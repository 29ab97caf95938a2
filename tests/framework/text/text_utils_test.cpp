// Text helpers: MD5 as the request signature needs it, vector texts, stamps and picks.
#include <gtest/gtest.h>

#include <chrono>
#include <map>

#include "engine/testing/engine_test.h"
#include "framework/utils/yx_utils.h"

namespace {

using eng::Vec2;
using eng::Vec3;

class TextUtilsTest : public eng::testing::EngineTest {};

TEST(TextUtils, Md5IsUpperCaseHexOfTheAsciiFormWithEveryOtherCharacterAsAQuestionMark) {
  EXPECT_EQ(YxUtils::Md5(""), "D41D8CD98F00B204E9800998ECF8427E");
  EXPECT_EQ(YxUtils::Md5("abc"), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(YxUtils::Md5("The quick brown fox jumps over the lazy dog"), "9E107D9D372BB6826BD81D3542A419D6");
  const std::pair<const char*, const char*> same[] = {
      {"caf\xC3\xA9", "caf?"},               // a two-byte character
      {"\xE5\xBF\x83=1", "?=1"},             // a Chinese character
      {"a\xF0\x9F\x98\x80" "b", "a?b"},      // outside the basic plane: still one character
      {"x\xFFy", "x?y"},                      // a byte that starts no character
      {"\xC3(", "?("},                        // a broken sequence: only its first byte is lost
  };
  for (const auto& [text, ascii] : same) EXPECT_EQ(YxUtils::Md5(text), YxUtils::Md5(ascii)) << ascii;
}

TEST(TextUtils, VectorTextsSkipTheBracketsAndTheCharacterAfterEachComma) {
  const std::pair<const char*, Vec3> threes[] = {
      {"(-28.9, 117.5, 0)", {-28.9f, 117.5f, 0}},
      {"(1,2,3)", {1, 0, 0}},            // written without spaces: the digits after the commas are skipped
      {"(1, 2)", {0, 0, 0}},             // one comma
      {"(a, 2, 3)", {0, 2, 3}},          // a part that does not parse reads 0
      {"( 1 , 2 , 3 )", {1, 2, 3}},      // the skipped characters are the blanks; the rest is trimmed
      {"(1, 2,", {1, 2, 0}},
      {",,", {0, 0, 0}},
      {"", {0, 0, 0}},
  };
  for (const auto& [text, expected] : threes) EXPECT_EQ(YxUtils::ParseVector3String(text), expected) << text;

  EXPECT_EQ(YxUtils::ParseVector2String("(3.5, -4)"), Vec2(3.5f, -4));
  EXPECT_EQ(YxUtils::ParseVector2String("(3)"), Vec2(0, 0));
  const std::pair<const char*, Vec2> positions[] = {
      {"(3,4)", {3, 4}}, {"(3, 4)", {3, 4}}, {"(3)", {0, 0}}, {",4)", {0, 0}}, {"(320,50)", {320, 50}}, {"(,)", {0, 0}},
  };
  for (const auto& [text, expected] : positions) EXPECT_EQ(YxUtils::ParsePositionString(text), expected) << text;
}

TEST_F(TextUtilsTest, StampsUseTheRunsLocalTime) {
  using namespace std::chrono;
  clock().SetWallClock([] { return sys_days{year{2023} / 12 / 31} + hours(23) + minutes(59) + seconds(7); });
  clock().SetUtcOffsetMinutes(60);
  EXPECT_EQ(YxUtils::GetSystemYMDHMS(), "20240101005907");
  EXPECT_EQ(YxUtils::GetSystemYMD(), "20240101");
  clock().SetUtcOffsetMinutes(-300);
  EXPECT_EQ(YxUtils::GetSystemYMDHMS(), "20231231185907");
}

TEST_F(TextUtilsTest, RandomStringPicksEveryPartEvenEmptyOnesAboutEquallyOften) {
  EXPECT_EQ(YxUtils::getRandomString("only one"), "only one");
  rt().GetRandom().Seed(7);
  std::map<std::string, int> seen;
  for (int i = 0; i < 3000; ++i) ++seen[YxUtils::getRandomString("a|||b|||")];
  ASSERT_EQ(seen.size(), 3u);
  for (const auto& [part, count] : seen) EXPECT_NEAR(count, 1000, 150) << "[" << part << "]";
}

TEST(TextUtils, AnsiCopiesRoundTrip) {
  char* copy = YxUtils::CreateAnsi("héllo");
  EXPECT_EQ(YxUtils::AnsiToStr(copy), "héllo");
  YxUtils::ReleaseAnsi(copy);
  EXPECT_EQ(YxUtils::AnsiToStr(nullptr), "");
}

}  // namespace
