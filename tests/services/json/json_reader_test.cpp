// The lenient reader: its grammar, its error texts and positions, and its limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/log_capture.h"
#include "services/json/json_array.h"
#include "services/json/json_object.h"
#include "services/json/json_tokener.h"

namespace {

// The compact text of what the text reads as, or "! " + the exception's detail.
template <class T>
std::string Read(const std::string& text) {
  // Only JSONException becomes text here. Any other type, such as the std::invalid_argument of a
  // non-hexadecimal escape, leaves Read and fails the calling test.
  try {
    const T read(text);
    if constexpr (std::is_same_v<T, JSONArray>)
      return *read.ToString();
    else
      return *read.ToString();
  } catch (const JSONException& e) {
    return "! " + e.Detail();
  }
}

struct Case {
  std::string text;
  std::string read;
};

TEST(JsonReader, ObjectGrammarAndErrorPositions) {
  eng::testing::LogCapture log;
  // Positions count the characters read so far, the offending one included. In {a:1 b:2} the bare
  // value runs across the blank as "1 b" and stops at the second colon, the seventh character,
  // hence "at character 7". Keys are normalised as numbers too, so 1.50 becomes "1.5" and 0x10
  // becomes "16", while bare true, false and null stay text and are written back in quotes.
  const std::vector<Case> cases = {
      {"{}", "{}"},
      {"  {\t}\n", "{}"},
      {"{a: 1; b: 2,}", R"({"a":1,"b":2})"},
      {"{'k': 'v', \"q\": \"w\"}", R"({"k":"v","q":"w"})"},
      {"{k:  hello world  }", R"({"k":"hello world"})"},
      {"{k: true, n: null, f: false}", R"({"k":"true","n":"null","f":"false"})"},
      {"{1.50: x, 0x10: y}", R"({"1.5":"x","16":"y"})"},
      {"{a: {b: [1, 'two']}}", R"({"a":{"b":[1,"two"]}})"},
      {"{a:1} trailing junk", R"({"a":1})"},
      {"{a:'\\u0041\\t\\/\\''}", R"({"a":"A\t/'"})"},
      {"{a:'\\ud83d\\ude00'}", "{\"a\":\"\xF0\x9F\x98\x80\"}"},
      {"{a:'\\ud83d'}", "{\"a\":\"\xEF\xBF\xBD\"}"},
      {"", "! A JSONObject text must begin with '{' at character 0"},
      {"[1]", "! A JSONObject text must begin with '{' at character 1"},
      {"{", "! A JSONObject text must end with '}' at character 1"},
      {"{a=1}", "! Expected a ':' after a key at character 3"},
      {"{a:1 b:2}", "! Expected a ',' or '}' at character 7"},
      // Stepping back over the end lowers the position for good.
      {"{a:1", "! Expected a ',' or '}' at character 3"},
      {"{a:", "! Missing value at character 2"},
      {"{a:,}", "! Missing value at character 3"},
      {"{a:1,a:2}", "! Duplicate key \"a\""},
      {"{a:'x", "! Unterminated string at character 5"},
      {"{a:'x\ny'}", "! Unterminated string at character 6"},
      {"{a:'\xC3\xA9\n'}", "! Unterminated string at character 6"},  // positions count characters
      {"{a:'\\x'}", "! Illegal escape. at character 6"},
      {"{a:'\\u00", "! Substring bounds error at character 8"},
      {"{a:(1)}", "! A JSONArray text must start with '[' at character 4"},
  };
  for (const Case& c : cases) EXPECT_EQ(Read<JSONObject>(c.text), c.read) << c.text;
}

// A comma with nothing before it makes an empty slot, written as null, but a comma right before
// the closing bracket adds none: [1,] holds one element and [,] holds one null. A semicolon ends a
// bare value yet, unlike in an object, does not separate elements, so [1;2] fails at its third
// character.
TEST(JsonReader, ArrayGrammarWithEmptySlotsAndTrailingSeparator) {
  eng::testing::LogCapture log;
  const std::vector<Case> cases = {
      {"[]", "[]"},
      {"[,]", "[null]"},
      {"[,1]", "[null,1]"},
      {"[1,,2]", "[1,null,2]"},
      {"[1,]", "[1]"},
      {"[1 2, x]", R"(["1 2","x"])"},
      {"[1;2]", "! Expected a ',' or ']' at character 3"},
      {"[1", "! Expected a ',' or ']' at character 1"},
      {"[", "! Stepping back two steps is not supported"},
      {"{}", "! A JSONArray text must start with '[' at character 1"},
  };
  for (const Case& c : cases) EXPECT_EQ(Read<JSONArray>(c.text), c.read) << c.text;
}

TEST(JsonReader, EmptySlotIsTheSentinel) {
  const JSONArray a("[,]");
  ASSERT_EQ(a.Length(), 1);
  EXPECT_TRUE(a.Get(0).IsSentinel());
  // IsNull is true both for the sentinel slot and for an index past the end, so it cannot tell an
  // empty slot from a missing one. Get throws for the missing one.
  EXPECT_TRUE(a.IsNull(0));
  EXPECT_TRUE(a.IsNull(5));
}

TEST(JsonReader, NonHexadecimalEscapeIsNotAJsonException) {
  EXPECT_THROW(JSONObject("{a:'\\u00zz'}"), std::invalid_argument);
}

TEST(JsonReader, NestingIsLimited) {
  eng::testing::LogCapture log;
  const int limit = JSONTokener::kMaxDepth;
  const std::string deep = std::string(limit, '[') + std::string(limit, ']');
  // The outermost array holds just the next one, so its length is 1 however deep the nesting goes.
  EXPECT_EQ(JSONArray(deep).Length(), 1);
  const std::string deeper = std::string(limit + 1, '[') + std::string(limit + 1, ']');
  // The limit is spelled out in this text, so a change of kMaxDepth has to be made here as well.
  // The position counts the 512 brackets accepted before the refused one.
  EXPECT_EQ(Read<JSONArray>(deeper), "! Nesting deeper than 512 levels at character 512");
}

TEST(JsonReader, DetailGoesToStandardOutputAndTheLogButNotTheMessage) {
  eng::testing::LogCapture log;
  ::testing::internal::CaptureStdout();
  try {
    JSONObject("{a:");
    FAIL() << "no exception";
  } catch (const JSONException& e) {
    EXPECT_STREQ(e.what(), "An application exception has occurred.");
    EXPECT_EQ(e.Detail(), "Missing value at character 2");
  }
  // Google Test allows one stdout capture at a time, so this one has to be fetched before the next
  // begins.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "JSONException=Missing value at character 2\n");
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "JSONException=Missing value at character 2"));

  ::testing::internal::CaptureStdout();
  // Built with two arguments, the exception carries its text in what() and prints nothing, the
  // reverse of the one thrown by the reader.
  const JSONException wrapped("inner reason", nullptr);
  EXPECT_STREQ(wrapped.what(), "inner reason");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST(JsonTokener, StepsBackOnlyOnceAndNeverBeforeTheStart) {
  eng::testing::LogCapture log;
  JSONTokener at_start(std::string("ab"));
  EXPECT_THROW(at_start.Back(), JSONException);

  JSONTokener x(std::string("ab"));
  EXPECT_EQ(x.Next(), U'a');
  x.Back();
  try {
    x.Back();
    FAIL();
  } catch (const JSONException& e) {
    EXPECT_EQ(e.Detail(), "Stepping back two steps is not supported");
  }
  // The refused second step left the position at the start, so both characters are still to be
  // read.
  EXPECT_EQ(x.Next(2), "ab");
  EXPECT_EQ(x.Index(), 2);
  EXPECT_FALSE(x.More());
}

// One tokener walks the whole text, so each expectation depends on where the call before it
// stopped. NextTo trims its result and stops in front of the delimiter or at the line end; next
// and NextClean consume what they return.
TEST(JsonTokener, SmallReaders) {
  eng::testing::LogCapture log;
  JSONTokener x(std::string("  key = value\nrest"));
  EXPECT_EQ(x.NextTo(U'='), "key");
  EXPECT_EQ(x.next(U'='), U'=');
  EXPECT_EQ(x.NextTo(U";,"), "value");
  EXPECT_EQ(x.NextClean(), U'r');
  try {
    x.next(U'x');
    FAIL();
  } catch (const JSONException& e) {
    EXPECT_EQ(e.Detail(), "Expected 'x' and instead saw 'e' at character 16");
  }
  // SkipTo stops in front of the character it finds, which is why Next returns the same 't' again.
  EXPECT_EQ(x.SkipTo(U't'), U't');
  EXPECT_EQ(x.Next(), U't');
  const int before = x.Index();
  // A character that is not found gives 0 and leaves the position as it was.
  EXPECT_EQ(x.SkipTo(U'q'), 0);
  EXPECT_EQ(x.Index(), before);
  // Besides both ends of each valid range, the table holds close neighbours: '/' and ':' stand
  // directly around the digits in ASCII, 'G' and 'g' directly after the last hexadecimal letters.
  const std::vector<std::pair<char32_t, int>> digits = {{U'0', 0},  {U'9', 9},  {U'A', 10}, {U'F', 15}, {U'a', 10},
                                                        {U'f', 15}, {U'G', -1}, {U'g', -1}, {U'/', -1}, {U':', -1}};
  for (const auto& [c, value] : digits) EXPECT_EQ(JSONTokener::Dehexchar(c), value) << static_cast<char>(c);
}

}  // namespace
