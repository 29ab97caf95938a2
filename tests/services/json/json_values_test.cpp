// Text to value, the typed getters and the ordered member map.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/testing/log_capture.h"
#include "services/json/json_array.h"
#include "services/json/json_object.h"

namespace {

// "int 8", "double 1.5" or "text 2147483648".
std::string Kind(const JSONValue& v) {
  // The kind is part of the result so that "int 8" and "text 8" cannot be confused. Doubles go
  // through ToString, which drops trailing zeros: 1.50 gives "double 1.5".
  if (v.IsInt()) return "int " + std::to_string(v.Int());
  if (v.IsDouble()) return "double " + v.ToString();
  if (v.IsText()) return "text " + v.Text();
  return "other";
}

TEST(JsonValues, StringToValue) {
  struct Case {
    std::string text;
    std::string value;
  };
  // A leading 0 means octal where the digits allow it (017 is 1*8+7 = 15), and 08 and 09 fall back
  // to decimal. Hexadecimal fills 32 bits and wraps into the sign, so 0xFFFFFFFF is -1, while
  // 0x100000000 needs a 33rd bit and stays text. A decimal whole number beyond the int range also
  // stays text instead of becoming a double. The entire text has to be a number: 12abc and 1.5.2
  // are left as they are.
  const std::vector<Case> cases = {
      {"010", "int 8"},          {"017", "int 15"},       {"08", "int 8"},          {"09", "int 9"},
      {"0", "int 0"},            {"0x10", "int 16"},      {"0x1A", "int 26"},       {"0XfF", "int 255"},
      {"0xFFFFFFFF", "int -1"},  {"0x80000000", "int -2147483648"},               {"0x100000000", "text 0x100000000"},
      {"0x", "text 0x"},         {"2147483647", "int 2147483647"},                {"2147483648", "text 2147483648"},
      {"-2147483648", "int -2147483648"},                 {"+5", "int 5"},          {"-0", "int 0"},
      {"-", "text -"},           {"1.50", "double 1.5"},  {"1e3", "double 1000"},  {".5", "double 0.5"},
      {"0.25", "double 0.25"},   {"1.5.2", "text 1.5.2"}, {"12abc", "text 12abc"}, {"true", "text true"},
      {"null", "text null"},     {"", "text "},
  };
  for (const Case& c : cases) EXPECT_EQ(Kind(JSONObject::StringToValue(c.text)), c.value) << c.text;
}

TEST(JsonValues, NumbersTooSmallReadAsZeroAndTheFloatGetterTakesThePlatformsWords) {
  // Too small for a double is zero of its sign; too large stays text.
  EXPECT_EQ(Kind(JSONObject::StringToValue("1e-400")), "double 0");
  // Zero and negative zero compare equal, so the sign needs a check of its own.
  EXPECT_TRUE(std::signbit(JSONObject::StringToValue("-1e-400").Double()));
  EXPECT_EQ(Kind(JSONObject::StringToValue("1e400")), "text 1e400");

  // The bare 1e-50 is already a double when GetFloat narrows it, whereas the quoted numbers are
  // text that the getter itself has to parse. Both ways have to end in zero for values below the
  // float range.
  const JSONObject o(R"({tiny: 1e-50, tinier: "-1e-60", sub: "1e-40", nan: "NaN", inf: Infinity, ninf: " -Infinity ",)"
                     R"( huge: "1e39", lower: "nan", inf2: "inf"})");
  EXPECT_EQ(o.GetFloat("tiny"), 0.0f);
  EXPECT_EQ(o.GetFloat("tinier"), 0.0f);
  EXPECT_TRUE(std::signbit(o.GetFloat("tinier")));
  // 1e-40 lies below the smallest normal float, about 1.18e-38, but above the smallest subnormal,
  // about 1.4e-45.
  EXPECT_FLOAT_EQ(o.GetFloat("sub"), 1e-40f) << "a subnormal float is kept";
  EXPECT_TRUE(std::isnan(o.GetFloat("nan")));
  EXPECT_EQ(o.GetFloat("inf"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(o.GetFloat("ninf"), -std::numeric_limits<float>::infinity());
  // 1e39 exceeds the largest float, about 3.4e38, and is refused instead of becoming infinity. The
  // words are matched by case, so "nan" and "inf" fail where "NaN" and "Infinity" pass.
  for (const char* refused : {"huge", "lower", "inf2"}) {
    EXPECT_THROW(o.GetFloat(refused), JSONException) << refused;
  }
}

TEST(JsonValues, TypedGettersConvertOnlyWhatTheyMay) {
  eng::testing::LogCapture log;
  // Member names are case-sensitive: t and T are two members. The number 2147483648 is kept as
  // text because it does not fit an int, so GetString returns it and GetInt refuses it.
  const JSONObject o("{big: 2147483648, i: 7, f: 1.50, s: ' 12 ', t: true, T: ' FALSE ', o: {x: 1}, a: [1]}");
  EXPECT_EQ(o.GetString("big"), "2147483648");
  EXPECT_EQ(o.GetInt("i"), 7);
  EXPECT_EQ(o.GetInt("s"), 12);
  EXPECT_FLOAT_EQ(o.GetFloat("i"), 7.0f);
  EXPECT_FLOAT_EQ(o.GetFloat("f"), 1.5f);
  EXPECT_TRUE(o.GetBool("t"));
  EXPECT_FALSE(o.GetBool("T"));
  // The number was stored as a double, so its spelling 1.50 is lost and the text comes from the
  // value.
  EXPECT_EQ(o.GetString("f"), "1.5");
  EXPECT_EQ(o.GetString("o"), R"({"x":1})");
  EXPECT_EQ(o.GetString("a"), "[1]");
  EXPECT_EQ(o.GetJSONObject("o")->GetInt("x"), 1);
  EXPECT_EQ(o.GetJSONArray("a")->Length(), 1);

  struct Failure {
    std::function<void()> call;
    std::string detail;
  };
  // GetInt refuses 1.5 instead of cutting it to 1, and GetBool does not take a number for a truth
  // value. The detail texts are compared letter for letter, "an Float" included.
  const std::vector<Failure> failures = {
      {[&] { o.GetInt("big"); }, "JSONObject[\"big\"] is not an int."},
      {[&] { o.GetInt("f"); }, "JSONObject[\"f\"] is not an int."},
      {[&] { o.GetFloat("o"); }, "JSONObject[\"o\"] is not an Float."},
      {[&] { o.GetFloat("t"); }, "JSONObject[\"t\"] is not an Float."},
      {[&] { o.GetBool("i"); }, "JSONObject[\"i\"] is not a Boolean."},
      {[&] { o.Get("missing"); }, "JSONObject[\"missing\"] not found."},
      {[&] { o.GetJSONArray("o"); }, "JSONObject[\"o\"] is not a JSONArray."},
      {[&] { o.GetJSONObject("a"); }, "JSONObject[\"a\"] is not a JSONObject."},
  };
  for (const Failure& f : failures) {
    try {
      f.call();
      // A non-fatal failure, so the remaining getters are still tried.
      ADD_FAILURE() << "no failure for " << f.detail;
    } catch (const JSONException& e) {
      EXPECT_EQ(e.Detail(), f.detail);
    }
  }
}

// Two exception types are in play for a taken key: Put lets the map's std::invalid_argument
// through, PutOnce reports a JSONException, and the first value survives both. A none value is not
// stored: PutOnce ignores it, Put removes the member.
TEST(JsonValues, PutReplacesNothingAndNoneRemoves) {
  eng::testing::LogCapture log;
  JSONObject o;
  o.Put("a", 1);
  try {
    o.Put("a", 2);
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "An element with the same key already exists in the dictionary.");
  }
  EXPECT_EQ(o.GetInt("a"), 1);
  try {
    o.PutOnce("a", 3);
    FAIL();
  } catch (const JSONException& e) {
    EXPECT_EQ(e.Detail(), "Duplicate key \"a\"");
  }
  o.PutOnce("b", JSONValue());
  EXPECT_FALSE(o.HasKey("b"));
  o.Put("a", JSONValue());
  EXPECT_FALSE(o.HasKey("a"));
  EXPECT_EQ(o.Length(), 0);
  EXPECT_TRUE(o.Opt("a").IsNone());
}

// Keys come out in the order of their places, not of their insertion. With a, b, c in places 0, 1,
// 2, removing b frees place 1 and d fills it. Removing a and then c frees 0 and then 2, so e takes
// 2 and f takes 0, which gives f, d, e.
TEST(JsonValues, MapReusesTheMostRecentlyFreedPlace) {
  Map<std::string, int> m;
  m.Put("a", 1);
  m.Put("b", 2);
  m.Put("c", 3);
  m.Remove("b");
  // Removing a key that is not there changes nothing; in particular it frees no place.
  m.Remove("zz");
  m.Put("d", 4);
  EXPECT_EQ(m.GetKeys(), (std::vector<std::string>{"a", "d", "c"}));
  m.Remove("a");
  m.Remove("c");
  m.Put("e", 5);  // takes c's place, freed last
  m.Put("f", 6);
  EXPECT_EQ(m.GetKeys(), (std::vector<std::string>{"f", "d", "e"}));
  EXPECT_EQ(m.GetValues(), (std::vector<int>{6, 4, 5}));
  EXPECT_EQ(m.GetSize(), 3);
  EXPECT_EQ(*m.Get("e"), 5);
  EXPECT_EQ(m.Get("a"), nullptr);
}

TEST(JsonValues, LargeMapKeepsOrderAndFindsEveryKey) {
  // Past the size where members are found by hash.
  Map<std::string, int> m;
  for (int i = 0; i < 100; ++i) m.Put("k" + std::to_string(i), i);
  for (int i = 0; i < 100; i += 2) m.Remove("k" + std::to_string(i));
  for (int i = 0; i < 10; ++i) m.Put("n" + std::to_string(i), 1000 + i);
  EXPECT_EQ(m.GetSize(), 60);
  for (int i = 1; i < 100; i += 2) ASSERT_NE(m.Get("k" + std::to_string(i)), nullptr) << i;
  // The places of k98, k96 ... k80 are taken in that order: after the forty odd keys below
  // k80 comes n9 in k80's place.
  EXPECT_EQ(m.GetKeys()[40], "n9");
  // Forty odd keys fill positions 0 to 39. Places 80 to 98 are then all occupied, 19 of them, so
  // they take positions 40 to 58, and k98's place, reused first by n0, is the last of these. Only
  // k99 follows.
  EXPECT_EQ(m.GetKeys()[58], "n0");
  EXPECT_THROW(m.Put("k1", 0), std::invalid_argument);
}

TEST(JsonValues, ArrayAccess) {
  eng::testing::LogCapture log;
  // The blank between the last two commas makes the fifth slot, a sentinel; the final comma adds
  // nothing.
  JSONArray a("[x, 2, {k: v}, [1], ,]");
  ASSERT_EQ(a.Length(), 5);
  EXPECT_EQ(a.GetString(0), "x");
  // OptString turns the number 2 into text, although GetString refuses the same slot below. Its
  // default comes back for the sentinel and for an index past the end.
  EXPECT_EQ(a.OptString(1), "2");
  EXPECT_EQ(a.OptString(4, "dflt"), "dflt");
  EXPECT_EQ(a.OptString(9, "dflt"), "dflt");
  EXPECT_NE(a.OptJSONObject(2), nullptr);
  EXPECT_EQ(a.OptJSONObject(3), nullptr);
  EXPECT_NE(a.OptJSONArray(3), nullptr);
  EXPECT_EQ(a.Join("|"), R"("x"|2|{"k":"v"}|[1]|null)");
  const std::vector<std::pair<std::function<void()>, std::string>> failures = {
      {[&] { a.Get(5); }, "JSONArray[5] not found."},
      {[&] { a.Get(-1); }, "JSONArray[-1] not found."},
      {[&] { a.GetString(1); }, "JSONArray[1] not a string."},
      {[&] { a.GetJSONArray(2); }, "JSONArray[2] is not a JSONArray."},
      {[&] { a.GetJSONObject(3); }, "JSONArray[3] is not a JSONObject."},
  };
  for (const auto& [call, detail] : failures) {
    try {
      call();
      ADD_FAILURE() << detail;
    } catch (const JSONException& e) {
      EXPECT_EQ(e.Detail(), detail);
    }
  }
  EXPECT_FALSE(a.Remove(5));
  EXPECT_TRUE(a.Remove(0));
  EXPECT_EQ(a.Length(), 4);

  const JSONArray names("[a, b, c]");
  const JSONArray values("[1, 2]");
  // Names and values are paired by index up to the shorter list, so c, which has no value, is left
  // out. Without names, or without any values, there is no object at all.
  EXPECT_EQ(*values.ToJSONObject(&names)->ToString(), R"({"a":1,"b":2})");
  EXPECT_EQ(values.ToJSONObject(nullptr), nullptr);
  EXPECT_EQ(JSONArray().ToJSONObject(&names), nullptr);
}

}  // namespace
