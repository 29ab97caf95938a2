// Curves as component fields: keys with and without tangents, written back, and the faults.

#include "engine/core/curve_field.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

// Curves go through their JSON field codec in both directions: text is parsed, read into a curve
// and, for good input, written out and read again. The context handed to the codec fails the test
// if reading a curve ever defers an object lookup.
struct NoObjects : FieldContext {
  void DeferObject(const std::string&, std::function<void(Object*)>) override { ADD_FAILURE(); }
};

TEST(CurveField, KeysAreReadSortedAndWrittenBack) {
  NoObjects ctx;
  Curve c;
  std::string error;
  ASSERT_TRUE(FieldCodec<Curve>::Read(c, nlohmann::json::parse("[[90, 60], [0, 20, 1, -2]]"), ctx, error)) << error;
  ASSERT_EQ(c.KeyCount(), 2u);
  // The later key comes first in the text, so index 0 holds time 0 only if reading sorts. The key
  // given as two numbers gets tangents of 0.
  EXPECT_EQ(c.Key(0), (CurveKey{0, 20, 1, -2}));
  EXPECT_EQ(c.Key(1), (CurveKey{90, 60, 0, 0}));
  EXPECT_FLOAT_EQ(c.Evaluate(90), 60.0f);
  Curve again;
  ASSERT_TRUE(FieldCodec<Curve>::Read(again, FieldCodec<Curve>::Write(c), ctx, error));
  EXPECT_EQ(again.Keys(), c.Keys());
}

TEST(CurveField, FaultsNameTheKey) {
  const std::pair<const char*, const char*> cases[] = {
      {"{}", "an array of keys"},
      {"[[0, 1], [2]]", "key 1: expected [time, value]"},
      {"[[0, \"a\"]]", "key 0: expected finite numbers"},
      {"[[1, 1], [1, 2]]", "key 1: two keys at time"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    NoObjects ctx;
    Curve c(std::vector<CurveKey>{{5, 5, 0, 0}});
    std::string error;
    EXPECT_FALSE(FieldCodec<Curve>::Read(c, nlohmann::json::parse(text), ctx, error));
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace eng
