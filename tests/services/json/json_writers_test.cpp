// Quoting and the compact and indented layouts.
#include <gtest/gtest.h>

#include <string>

#include "services/json/json_array.h"
#include "services/json/json_object.h"
#include "services/json/json_string.h"

namespace {

TEST(JsonWriters, QuotingOfBothForms) {
  struct Case {
    std::string text;
    std::string compact;
    std::string written;
  };
  const std::vector<Case> cases = {
      {"", R"("")", R"("")"},
      {"a\tb", R"("a\tb")", R"("a\tb")"},
      {"q\"\\", R"("q\"\\")", R"("q\"\\")"},
      {"</x>/", R"("<\/x>/")", R"("<\/x>/")"},
      {std::string("a\x01" "b"), R"("ab")", R"("a\u0001b")"},
      {"\xC2\x85", "\"\xC2\x85\"", R"("\u0085")"},          // U+0085
      {"\xE2\x80\xA8", "\"\xE2\x80\xA8\"", R"("\u2028")"},  // U+2028
      {"\xC3\xA9\xE4\xB8\xAD", "\"\xC3\xA9\xE4\xB8\xAD\"", "\"\xC3\xA9\xE4\xB8\xAD\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JSONObject::Quote(c.text), c.compact) << c.text;
    std::string writer;
    EXPECT_EQ(JSONObject::Quote(c.text, writer), c.written) << c.text;
  }
}

TEST(JsonWriters, ValueKindsInCompactText) {
  JSONObject o;
  // In an object a double is written in quotes, so 1.5 comes out as "1.5", while the int stays
  // bare. Put returns the object, which allows the chain.
  o.Put("b", true).Put("d", 1.5).Put("n", JSONObject::NULL_SENTINEL).Put("i", -3).Put("s", "\x01");
  EXPECT_EQ(*o.ToString(), R"({"b":true,"d":"1.5","n":null,"i":-3,"s":""})");
  JSONArray a;
  // An array keeps a none value as a null element, where an object would drop the member.
  a.Put(false).Put(JSONValue(2.0)).Put(JSONValue("\x01")).Put(JSONValue());
  // An array writes its text values with the writers' quoting.
  EXPECT_EQ(*a.ToString(), R"([false,"2","\u0001",null])");
}

TEST(JsonWriters, IndentedLayout) {
  const JSONObject one("{a: [1]}");
  std::string out;
  // A single member stays on one line even with an indent.
  EXPECT_EQ(one.Write(out, 4, 0), R"({"a": [1]})");

  const JSONObject two("{a: 1, b: [1, {c: 'x', d: 2}], e: {}}");
  out.clear();
  // The second number is the indent already in force, the first the step. Members stand at 2+4 =
  // 6, the elements of b at 10 and the inner members at 14; each closing bracket returns to the
  // indent of the line that opened it.
  EXPECT_EQ(two.Write(out, 4, 2),
            "{\n"
            "      \"a\": 1,\n"
            "      \"b\": [\n"
            "          1,\n"
            "          {\n"
            "              \"c\": \"x\",\n"
            "              \"d\": 2\n"
            "          }\n"
            "      ],\n"
            "      \"e\": {}\n"
            "  }");
  out.clear();
  EXPECT_EQ(two.Write(out, 0, 0), R"({"a":1,"b":[1,{"c":"x","d":2}],"e":{}})");
  EXPECT_EQ(JSONArray("[1, 2]").ToString(2), "[\n  1,\n  2\n]");
}

// A value that supplies its own JSON text, or none at all.
class Own : public JSONString {
 public:
  explicit Own(std::optional<std::string> t) : text(std::move(t)) {}
  std::optional<std::string> ToJSONString() const override { return text; }
  std::optional<std::string> text;
};

TEST(JsonWriters, OwnTextStandsInPlaceAndANoneTextFailsQuietly) {
  JSONObject o;
  o.Put("v", JSONValue(std::make_shared<Own>("[1,2]")));
  EXPECT_EQ(*o.ToString(), R"({"v":[1,2]})");
  // One member without text spoils the whole object: the good v is not returned either.
  o.Put("w", JSONValue(std::make_shared<Own>(std::nullopt)));
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(o.ToString(), std::nullopt);  // compact text never throws
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "JSONException=Bad value from toJSONString: \n");
}

}  // namespace

#include "services/json/char_at_extention.h"

namespace {

// é takes two bytes, so z is character 2 although it is byte 3. An index outside the text gives an
// empty string and no exception.
TEST(JsonWriters, CharAtCountsCharacters) {
  EXPECT_EQ(CharAtExtention::CharAt("a\xC3\xA9z", 1), "\xC3\xA9");
  EXPECT_EQ(CharAtExtention::CharAt("a\xC3\xA9z", 2), "z");
  EXPECT_EQ(CharAtExtention::CharAt("abc", 3), "");
  EXPECT_EQ(CharAtExtention::CharAt("abc", -1), "");
}

}  // namespace
