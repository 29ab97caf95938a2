// Curve fields: the clip key form ([time, value] or with tangents), empty for no keys,
// faults that name the key, and a write that reads back.

#include <gtest/gtest.h>

#include <limits>

#include "anim_fixture.h"
#include "engine/anim/curve_keys.h"

namespace eng::anim_test {
namespace {

// Malformed JSON throws out of the parse; a false return means the codec refused well-formed JSON
// and put its reason in `error`.
bool ReadCurve(const char* text, Curve& out, std::string& error) {
  PlainFields ctx;
  return FieldCodec<Curve>::Read(out, nlohmann::json::parse(text), ctx, error);
}

TEST(CurveField, ReadsKeysWithTangentsAndStepsAndWritesThemBack) {
  Curve curve;
  std::string error;
  // The keys are given at times 1, 0 and 0.5, so after sorting index 1 is the 0.5 key and index 2
  // the one whose out tangent is "inf".
  ASSERT_TRUE(ReadCurve(R"([[1, 1, 0, "inf"], [0, 0], [0.5, 0.8, 2, -1]])", curve, error)) << error;
  ASSERT_EQ(curve.KeyCount(), 3u);
  EXPECT_EQ(curve.Key(0).time, 0.0f) << "sorted by time";
  EXPECT_EQ(curve.Key(1).inTangent, 2.0f);
  EXPECT_EQ(curve.Key(2).outTangent, std::numeric_limits<float>::infinity());
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.8f);

  Curve again;
  PlainFields ctx;
  ASSERT_TRUE(FieldCodec<Curve>::Read(again, FieldCodec<Curve>::Write(curve), ctx, error)) << error;
  // Compares whole keys, so the infinite tangent has to survive the write too.
  EXPECT_EQ(again.Keys(), curve.Keys());

  for (const char* none : {"[]", "null"}) {
    // Starts from a copy holding three keys, so the read has to remove them to pass.
    Curve emptied = curve;
    ASSERT_TRUE(ReadCurve(none, emptied, error)) << none;
    EXPECT_FALSE(emptied.HasKeys()) << none;
  }
}

TEST(CurveField, FaultsNameTheKeyAndLeaveTheCurveAsItWas) {
  // Error paths count from zero: "/1/3" is the out tangent of the second key, "/" the whole value.
  const struct {
    const char* json;
    const char* error;
  } cases[] = {
      {R"({"keys": []})", "/: expected an array of keys"},
      {R"([[0, 0], [1]])", "/1: expected [time, value] or [time, value, inTangent, outTangent]"},
      {R"([[0, 0], [0, 1]])", "/1/0: two keys at the same time"},
      {R"([[0, "a"]])", "/0: time and value must be numbers"},
      {R"([[0, 0, 1, "up"]])", "/0/3: expected a number, \"inf\" or \"-inf\""},
      {R"([[0, 0, "up", 1]])", "/0/2: expected a number, \"inf\" or \"-inf\""},
      {R"([[0, 0], [1, 1, 1, "up"]])", "/1/3: expected a number, \"inf\" or \"-inf\""},
  };
  for (const auto& c : cases) {
    Curve curve = Curve::Linear();
    std::string error;
    EXPECT_FALSE(ReadCurve(c.json, curve, error)) << c.json;
    EXPECT_EQ(error, c.error) << c.json;
    // In [[0, 0], [1]] the first key is valid, so storing keys while reading would leave one here,
    // not two.
    EXPECT_EQ(curve.KeyCount(), 2u) << c.json;
  }
}

}  // namespace
}  // namespace eng::anim_test
