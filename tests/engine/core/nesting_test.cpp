// Nesting counted on the bytes of JSON and XML, and the excerpt a log line quotes.

#include "engine/core/nesting.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log_excerpt.h"

namespace eng {
namespace {

std::string Repeat(std::string_view part, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += part;
  return out;
}

TEST(Nesting, JsonCountsBracketsOutsideStringsOnly) {
  struct Case {
    std::string text;
    int depth;
  };
  const Case cases[] = {
      {"", 0},
      {"42", 0},
      {"[]", 1},
      {R"({"a": [1, {"b": []}], "c": {}})", 4},
      {R"(["[[[[", "{{{{"])", 1},         // brackets in strings
      {R"(["a\"[[[", "\\", [[]]])", 3},   // an escaped quote does not end the string; "\\" does
      {"]]]][[", 2},                        // a stray close never counts below zero
      {"[[[[", 4},                          // unclosed: measured as far as it goes
      {"{\"k\": \"" + Repeat("[", 5000) + "\"}", 1},
      {Repeat("[", 100000) + Repeat("]", 100000), 100000},
  };
  for (const Case& c : cases) EXPECT_EQ(JsonNesting(c.text), c.depth) << c.text.substr(0, 60);
}

TEST(Nesting, XmlCountsElementsAndSkipsWhatHoldsNoElements) {
  struct Case {
    std::string text;
    int depth;
  };
  const Case cases[] = {
      {"", 0},
      {"<plist><dict><key>a</key><string>b</string></dict></plist>", 3},
      {"<?xml version=\"1.0\"?><!DOCTYPE plist PUBLIC \"-//x//y\" \"z.dtd\"><plist/>", 0},
      {"<a><!-- <b><c><d> --></a>", 1},
      {"<!-- x --><a><b></b></a>", 2},
      {"<!--><a>--><b>", 1},  // "<!-->" opens a comment and does not close it
      {"<a><!-- <b><c>", 1},  // an unclosed comment runs to the end
      {"<a><![CDATA[<b><c>]]></a>", 1},
      {"<a x=\"1>2\" y='/>'><b/></a>", 1},  // '>' in quoted values; empty elements
      {"<a><true/><false/><array/></a>", 1},
      {"</a></a><b>", 1},
      {Repeat("<array>", 200000) + Repeat("</array>", 200000), 200000},
  };
  for (const Case& c : cases) EXPECT_EQ(XmlNesting(c.text), c.depth) << c.text.substr(0, 60);
}

TEST(LogExcerpt, LongTextIsCutAtACharacterBoundaryAndSaysItsSize) {
  EXPECT_EQ(LogExcerpt("short"), "short");
  const std::string exact(kMaxLoggedExcerpt, 'a');
  EXPECT_EQ(LogExcerpt(exact), exact);
  const std::string long_text = std::string(kMaxLoggedExcerpt - 1, 'a') + "\xE7\x8E\x8B" + std::string(10000, 'b');
  const std::string cut = LogExcerpt(long_text);
  EXPECT_EQ(cut, std::string(kMaxLoggedExcerpt - 1, 'a') + "\xE2\x80\xA6 (" + std::to_string(long_text.size()) + " bytes)");
}

}  // namespace
}  // namespace eng
