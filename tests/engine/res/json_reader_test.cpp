// The whole-file parse of content JSON: the document it builds, and the faults of a file it
// refuses (too deep, or not JSON), each named once with the file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/nesting.h"
#include "engine/res/json_reader.h"

namespace eng {
namespace {

std::vector<ContentFault> Faults(const std::string& text, std::optional<nlohmann::json>* parsed = nullptr) {
  ContentFaults faults;
  std::optional<nlohmann::json> doc = ParseJson(text, FileFaults{"F.json", &faults});
  EXPECT_EQ(doc.has_value(), faults.Empty()) << text.substr(0, 80);
  if (parsed) *parsed = std::move(doc);
  return faults.All();
}

std::string Nested(int depth, const std::string& inner = "") {
  std::string text;
  for (int i = 0; i < depth; ++i) text += i % 2 ? "{\"k\":" : "[";
  text += inner.empty() ? "0" : inner;
  for (int i = depth - 1; i >= 0; --i) text += i % 2 ? "}" : "]";
  return text;
}

TEST(ParseJsonTest, BuildsTheDocumentTheLibraryParseBuilds) {
  const std::vector<std::string> texts = {
      "{}",
      "[]",
      "7",
      "\"a\\u00e9\\n\\\"b\"",
      "null",
      R"({"b": 1, "a": [true, false, null, -3, 18446744073709551615, 2.5e-3, "x"], "c": {"d": {}}})",
      R"({"same": 1, "other": [1], "same": {"last": "wins"}})",
      R"([[[]], [{"a": [{"b": []}]}], {}, 1e308, -0.0, 0])",
      R"({"name": "Root", "children": [{"name": "A", "components": [{"type": "T", "v": [1, 2, 3]}]}]})",
      " \n\t[1,\n 2] \n",
  };
  for (const std::string& text : texts) {
    std::optional<nlohmann::json> doc;
    ASSERT_TRUE(Faults(text, &doc).empty()) << text;
    const nlohmann::json expected = nlohmann::json::parse(text);
    EXPECT_EQ(*doc, expected) << text;
    EXPECT_EQ(doc->dump(), expected.dump()) << text;
    EXPECT_EQ(JsonMemory(*doc), JsonMemory(expected)) << text;
  }
}

// The estimate a parse gives is what a walk of the document it built counts: long texts and
// keys own blocks, arrays count their room (five elements have room for eight), and a repeated
// key counts only the value that holds, whatever the one it replaced held.
TEST(ParseJsonTest, CountsTheMemoryOfTheDocumentItBuilds) {
  const std::string long_text = "\"" + std::string(40, 'x') + "\"";
  const std::vector<std::string> texts = {
      "{}",
      "[]",
      "7",
      "\"short\"",
      long_text,
      "[1, 2, 3, 4, 5]",
      "[[1, 2, 3], [" + long_text + ", {}, []], {\"a\": [1, 2, 3, 4, 5]}]",
      R"({"a key longer than fifteen": "a text longer than fifteen", "b": "x"})",
      R"({"same": [1, 2, 3, 4, 5, {"deep": "a text longer than fifteen"}], "other": 1, "same": "short"})",
      R"({"same": "short", "same": {"a key longer than fifteen": [1, 2, 3]}})",
      R"({"a key longer than fifteen": 1, "a key longer than fifteen": [[], [1]]})",
      " \n\t[1,\n 2] \n",
  };
  for (const std::string& text : texts) {
    ContentFaults faults;
    std::size_t memory = 12345;
    std::optional<nlohmann::json> doc = ParseJson(text, FileFaults{"F.json", &faults}, &memory);
    ASSERT_TRUE(doc) << text;
    EXPECT_EQ(memory, JsonMemory(*doc)) << text;
  }
  // A file refused leaves it as it was.
  ContentFaults faults;
  std::size_t memory = 12345;
  EXPECT_FALSE(ParseJson("[1, 2", FileFaults{"F.json", &faults}, &memory));
  EXPECT_EQ(memory, 12345u);
}

// Layout between tokens is no part of the document, but a fault names the line and column of
// the file as it stands; tokens that only layout keeps apart stay apart.
TEST(ParseJsonTest, ReadsLaidOutTextsAsTheLibraryReadsThem) {
  const std::vector<std::string> texts = {
      "{\n \"a\": [\n  1,\n  2.5\n ],\r\n\t\"b\" : { \"c d\" : \" x \\\" y \" }\n}\n",
      "  [ true , false , null ]  ",
      "[\"a\\\\\" , 1 ]",
      "\xEF\xBB\xBF {\"bom\": 1}",
      " \xEF\xBB\xBF{\"bom\": 1}",
      "[1 2]",
      "[1 -2]",
      "[1 .5]",
      "[1\n\n  ,, 2]",
      "{\"a\" 1}",
      "[tr ue]",
      "[\"a\" true]",
      "{\"a\": \"line\nbreak\"}",
      "{\"a\": \"open",
      "[1, 2] [3]",
      "   ",
      "\n\n  {\"a\": [1, 2,]}",
  };
  for (const std::string& text : texts) {
    std::optional<nlohmann::json> expected;
    std::string error;
    try {
      expected = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
      error = e.what();
      error.erase(0, error.find("] ") + 2);
    }
    std::optional<nlohmann::json> doc;
    const std::vector<ContentFault> faults = Faults(text, &doc);
    if (expected) {
      ASSERT_TRUE(doc) << text;
      EXPECT_EQ(doc->dump(), expected->dump()) << text;
    } else {
      ASSERT_EQ(faults.size(), 1u) << text;
      EXPECT_EQ(faults[0].message, "not valid JSON: " + error) << text;
    }
  }
}

TEST(ParseJsonTest, RefusesDeepAndMalformedFilesWithOneFault) {
  const std::string deep = "arrays and objects nest deeper than " + std::to_string(kMaxJsonNesting) + " levels";
  struct Case {
    std::string text;
    std::string message;  // "" when the file is read
  };
  const std::vector<Case> cases = {
      {Nested(kMaxJsonNesting), ""},
      {Nested(kMaxJsonNesting + 1), deep},
      {"[" + Nested(kMaxJsonNesting) + "]", deep},
      {Nested(100000), deep},
      // Too deep is the fault whether the syntax fails before or after the depth is reached.
      {Nested(kMaxJsonNesting + 1) + " trailing", deep},
      {"[1 2, " + Nested(kMaxJsonNesting + 1) + "]", deep},
      {"{\"a\": \"[[[[\"}", ""},
      {"[1, 2", "not valid JSON: parse error at line 1, column 6"},
      {"{\"a\": 1}\n x", "not valid JSON: parse error at line 2, column 2"},
      {"", "not valid JSON: parse error at line 1, column 1"},
  };
  for (const Case& c : cases) {
    const std::vector<ContentFault> faults = Faults(c.text);
    if (c.message.empty()) {
      EXPECT_TRUE(faults.empty()) << c.text.substr(0, 80);
      continue;
    }
    ASSERT_EQ(faults.size(), 1u) << c.text.substr(0, 80);
    EXPECT_EQ(faults[0].file, "F.json");
    EXPECT_EQ(faults[0].pointer, "");
    EXPECT_EQ(faults[0].message.substr(0, c.message.size()), c.message) << c.text.substr(0, 80);
  }
}

// Objects past the reader's inline members, keys that share their size and first character,
// and the empty key: each member is found by its own key only, and what no Find asked for is
// reported once, in key order.
TEST(JsonObjectReaderTest, FindsEachMemberByItsKeyAndReportsTheRestInKeyOrder) {
  nlohmann::json object = nlohmann::json::object();
  for (int i = 0; i < 20; ++i) object["k" + std::to_string(i)] = i;
  object["ab"] = "ab";
  object["ac"] = "ac";
  object[""] = "empty";
  object["a~/b"] = "escaped";
  ContentFaults faults;
  JsonObjectReader r(object, JsonPointer() / "obj", FileFaults{"F.json", &faults}, "a thing");
  for (const char* key : {"ac", "", "k7", "k19", "k3"}) {
    const nlohmann::json* found = r.Find(key);
    ASSERT_NE(found, nullptr) << key;
    EXPECT_EQ(found, &object[key]) << key;
  }
  EXPECT_EQ(r.Find("a"), nullptr);
  EXPECT_EQ(r.Find("k20"), nullptr);
  EXPECT_EQ(r.UnreadCount(), object.size() - 5);
  std::vector<std::string> unread;
  r.ForEachUnread([&](std::string_view key, const nlohmann::json& value) {
    EXPECT_EQ(&value, &object[std::string(key)]) << key;
    unread.emplace_back(key);
  });
  std::vector<std::string> expected;
  for (const auto& [key, value] : object.items())
    if (key != "ac" && key != "" && key != "k7" && key != "k19" && key != "k3") expected.push_back(key);
  EXPECT_EQ(unread, expected);
  r.RejectUnknown();
  ASSERT_EQ(faults.Count(), expected.size());
  EXPECT_EQ(faults.All()[0].pointer, "/obj/ab");
  EXPECT_EQ(faults.All()[1].ToString(), "F.json#/obj/a~0~1b: a thing has no member \"a~/b\"");
  EXPECT_EQ(faults.All().back().pointer, "/obj/k9");
}

TEST(ParseJsonTest, ANumberOutOfRangeLeavesAsTheLibrarysParseThrowsIt) {
  const std::string text = R"({"a": [1, 1e400]})";
  std::string expected;
  try {
    const nlohmann::json never = nlohmann::json::parse(text);
  } catch (const nlohmann::json::out_of_range& e) {
    expected = e.what();
  }
  ASSERT_FALSE(expected.empty());
  ContentFaults faults;
  try {
    (void)ParseJson(text, FileFaults{"F.json", &faults});
    ADD_FAILURE() << "read";
  } catch (const nlohmann::json::out_of_range& e) {
    EXPECT_EQ(std::string(e.what()), expected);
  }
  EXPECT_TRUE(faults.Empty());
  // Too deep is still the fault first.
  EXPECT_EQ(Faults("[1e400, " + Nested(kMaxJsonNesting + 1) + "]").size(), 1u);
}

}  // namespace
}  // namespace eng
