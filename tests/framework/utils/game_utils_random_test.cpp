// Checks, random numbers and list helpers of GameUtils.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>

#include "engine/testing/engine_test.h"
#include "framework/utils/game_utils.h"

namespace {

// Fixture for the random number and list tests. A test may replace the secure source behind the
// draws, either with fixed bytes to make results repeatable or with a counter to see how often it
// is asked.
class RandomTest : public eng::testing::EngineTest {
 protected:
  // A secure source that counts its draws and gives 0, 1, 2, ...
  void CountingSource() {
    // Post-increment hands out the old value, so the first seed is 0 and draws then equals the
    // number of calls so far. The lambda captures this, so the source depends on the fixture being
    // alive.
    rt().GetSecureRandom().SetSource([this] { return draws++; });
  }
  std::uint32_t draws = 0;
};

TEST_F(RandomTest, EachDrawSeedsAFreshGeneratorFromTheSecureSource) {
  rt().GetSecureRandom().SetSource([] { return 0xDEADBEEFu; });
  // With a constant source, equal results show that no generator state survives a call: a
  // generator kept between calls would move on and give other values.
  const int first = GameUtils::RandomInt(0, 1000000);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(GameUtils::RandomInt(0, 1000000), first) << "same 4 bytes, same value";
  CountingSource();
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) seen.insert(GameUtils::RandomInt(0, 1000000));
  EXPECT_EQ(draws, 200u) << "one draw of 4 bytes per call";
  // The 200 seeds differ, and about a million possible values make a repeat rare: 19,900 pairs
  // over 1,000,001 values is about 0.02 expected collisions. The bound leaves room for a few.
  EXPECT_GT(seen.size(), 190u);
}

TEST_F(RandomTest, RangesIncludeBothEnds) {
  struct Case {
    int min, max;
  };
  // The cases cover a single-value range and both limits of int, where a step such as max + 1
  // would overflow.
  for (const Case c : {Case{0, 1}, Case{-3, 3}, Case{7, 7}, Case{INT_MAX - 2, INT_MAX}, Case{INT_MIN, INT_MIN + 2}}) {
    std::set<int> seen;
    // The widest range has 7 values, so 400 even draws miss one of them with a chance of about
    // (6/7)^400, practically zero.
    for (int i = 0; i < 400; ++i) {
      const int v = GameUtils::RandomInt(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LE(v, c.max);
      seen.insert(v);
    }
    // For -3..3 this expects 3 + 3 + 1 = 7 different values, so neither end may be left out.
    EXPECT_EQ(static_cast<long long>(seen.size()), static_cast<long long>(c.max) - c.min + 1) << c.min << ".." << c.max;
  }
  // This range has 2^32 values, a count that wraps to 0 in 32 bits. Any int is a valid result, so
  // the call only has to return.
  const int any = GameUtils::RandomInt(INT_MIN, INT_MAX);  // the whole int range has no overflow
  (void)any;
  EXPECT_THROW(GameUtils::RandomInt(2, 1), std::invalid_argument);
}

TEST_F(RandomTest, SignedDrawsAndCoinFlipsTakeBothSides) {
  std::set<int> signs;
  int hits = 0;
  for (int i = 0; i < 200; ++i) {
    const int v = GameUtils::RandomIntOPP(1, 5);
    // The bounds are magnitudes and the sign is drawn as well, so 0 and values such as 6 are out.
    ASSERT_TRUE((v >= 1 && v <= 5) || (v >= -5 && v <= -1)) << v;
    signs.insert(v > 0 ? 1 : -1);
    hits += GameUtils::Hit() ? 1 : 0;
  }
  EXPECT_EQ(signs.size(), 2u);
  // A fair coin gives 100 hits in 200 flips with a deviation of about 7, so both limits lie some
  // seven deviations away.
  EXPECT_GT(hits, 50);
  EXPECT_LT(hits, 150);
}

TEST_F(RandomTest, DrawsWithoutRepetitionUseEveryValueOnceThenStartAgain) {
  std::set<int> set;
  std::set<int> first_three;
  for (int i = 0; i < 3; ++i) first_three.insert(GameUtils::RandomIntNotRepeat(0, 2, set));
  EXPECT_EQ(first_three, (std::set<int>{0, 1, 2}));
  // The set now holds 0, 1 and 2, so no unused value is left and a new cycle has to begin.
  const int fourth = GameUtils::RandomIntNotRepeat(0, 2, set);
  EXPECT_EQ(set, std::set<int>{fourth}) << "the full set was emptied first";

  EXPECT_EQ(GameUtils::RandomIntNotRepeat(-2, 2), (std::set<int>{-2, -1, 0, 1, 2}));
}

TEST_F(RandomTest, ASetThatAlsoHoldsOtherValuesStillStartsANewCycle) {
  // Every value of the range is used and the set holds more than the range's size: a count
  // of the whole set would never match and the draw would never end.
  std::set<int> set{0, 1, 2, 40, 41};
  const int v = GameUtils::RandomIntNotRepeat(0, 2, set);
  EXPECT_GE(v, 0);
  EXPECT_LE(v, 2);
  // The new cycle empties the whole set, 40 and 41 included, before the drawn value is stored.
  EXPECT_EQ(set, std::set<int>{v});
  // Values outside the range do not count as used ones.
  std::set<int> partial{0, 1, 99};
  // Three entries equal the range's size, yet only 0 and 1 are used, so 2 is the one value left.
  EXPECT_EQ(GameUtils::RandomIntNotRepeat(0, 2, partial), 2);
  EXPECT_THROW(GameUtils::RandomIntNotRepeat(3, 1, partial), std::invalid_argument);
  EXPECT_THROW(GameUtils::RandomIntNotRepeat(3, 1), std::invalid_argument);
}

TEST_F(RandomTest, RandomListsDrawNothingForAnEmptyList) {
  CountingSource();
  // An empty list yields the element type's default value: an empty string here, a null pointer
  // below.
  EXPECT_EQ(GameUtils::RandomList(std::vector<std::string>{}), "");
  std::set<int> used;
  EXPECT_EQ(GameUtils::RandomListNotRepeat(std::vector<eng::Object*>{}, used), nullptr);
  EXPECT_EQ(draws, 0u);

  const std::vector<std::string> clips{"Jump", "Spin", "Wave"};
  std::set<std::string> picked;
  // The used set stores indices and not elements, so one set of ints serves lists of any element
  // type.
  for (int i = 0; i < 3; ++i) picked.insert(GameUtils::RandomListNotRepeat(clips, used));
  EXPECT_EQ(picked.size(), 3u) << "each index once per cycle";
  EXPECT_EQ(used, (std::set<int>{0, 1, 2}));
  EXPECT_EQ(GameUtils::RandomList(std::vector<int>{9}), 9);
}

TEST_F(RandomTest, DigitTextsBecomeIntListsAndOtherCharactersFail) {
  EXPECT_EQ(GameUtils::getIntList("2013"), (std::vector<int>{2, 0, 1, 3}));
  EXPECT_TRUE(GameUtils::getIntList("").empty());
  // Conversion goes character by character: "-1" and " 1" are refused although an ordinary number
  // parser accepts both.
  for (const char* bad : {"12a", "-1", " 1", "1.5"}) EXPECT_THROW(GameUtils::getIntList(bad), std::invalid_argument) << bad;
}

TEST_F(RandomTest, AssertLogsAtTheAskedLevelAndHandsBackTheCheck) {
  EXPECT_TRUE(GameUtils::ASSERT(true, "never logged"));
  EXPECT_FALSE(GameUtils::ASSERT(false, "pause null"));
  // The third argument lowers the record from Error to Warning; the returned check stays the same.
  EXPECT_FALSE(GameUtils::ASSERT(false, "No rim property in", true));
  EXPECT_FALSE(log().Contains("never logged"));
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "pause null"));
  EXPECT_TRUE(log().Contains(eng::LogLevel::Warning, "No rim property in"));
  EXPECT_FALSE(log().Contains(eng::LogLevel::Error, "No rim property in"));
}

TEST_F(RandomTest, ListsAreLoggedElementByElement) {
  GameUtils::LogList(std::vector<int>{}, "current order :");
  GameUtils::LogList(std::vector<int>{3, 1}, "current order :");
  GameUtils::LogList(std::vector<float>{0.5f}, "t");
  GameUtils::LogList(std::vector<std::string>{"show001"}, "fx");
  std::vector<std::string> infos;
  for (const auto& r : log().Records())
    if (r.level == eng::LogLevel::Info) infos.push_back(r.text);
  // The empty list logs its count without the label, while the others log one labelled record per
  // element.
  EXPECT_EQ(infos, (std::vector<std::string>{"list count is 0", "current order : 3", "current order : 1", "t 0.5",
                                              "fx show001"}));
  int a = 1, b = 2;
  GameUtils::Swap(a, b);
  // One number checks both variables: 2 * 10 + 1 = 21 after the exchange, 12 without it.
  EXPECT_EQ(a * 10 + b, 21);
}

}  // namespace
