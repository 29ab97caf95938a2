// Comma lists keep their empty parts, so positions in two parallel lists stay paired.
#include <gtest/gtest.h>

#include "framework/text/text_split.h"

namespace {

using Parts = std::vector<std::string>;

TEST(TextSplit, KeepsEveryPartBetweenSeparatorsIncludingEmptyOnes) {
  const struct {
    const char* text;
    Parts parts;
  } cases[] = {
      {"", {""}},
      {"a", {"a"}},
      {"a,b", {"a", "b"}},
      {"a,,b", {"a", "", "b"}},
      {",a,", {"", "a", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitText(c.text, ','), c.parts) << '"' << c.text << '"';
}

}  // namespace
