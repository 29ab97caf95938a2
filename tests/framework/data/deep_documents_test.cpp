// Hostile nesting in the documents the game reads from its data folder: property lists (XML and
// binary) and the settings asset are refused with an error, never followed down by recursion.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/testing/engine_test.h"
#include "framework/data/plist_values.h"
#include "framework/data/setting_asset.h"

namespace {

std::string Repeat(std::string_view part, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += part;
  return out;
}

std::string XmlArrays(int depth) {
  return "<?xml version=\"1.0\"?><plist version=\"1.0\">" + Repeat("<array>", depth) + Repeat("</array>", depth) +
         "</plist>";
}

void Put(std::string& out, std::uint64_t value, int width) {
  for (int i = width - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A binary list of `count` arrays: each but the last holds `refs` references to the next one
// (to the first one when `loop`), the last none.
std::string BinaryArrays(int count, int refs, bool loop = false) {
  std::string out = "bplist00";
  std::vector<std::uint64_t> offsets;
  for (int i = 0; i < count; ++i) {
    offsets.push_back(out.size());
    const bool last = i == count - 1;
    const int held = last && !loop ? 0 : refs;
    out += static_cast<char>(0xA0 | held);
    for (int r = 0; r < held; ++r) Put(out, last ? 0 : static_cast<std::uint64_t>(i + 1), 4);
  }
  const std::uint64_t table = out.size();
  for (std::uint64_t offset : offsets) Put(out, offset, 4);
  out += std::string(6, '\0');
  out += '\x04';  // offset width
  out += '\x04';  // reference width
  Put(out, static_cast<std::uint64_t>(count), 8);
  Put(out, 0, 8);  // the top object
  Put(out, table, 8);
  return out;
}

class DeepDocuments : public eng::testing::EngineTest {};

TEST_F(DeepDocuments, PropertyListsNestedBeyondTheLimitAreRefusedInEitherForm) {
  struct Case {
    const char* name;
    std::string bytes;
    bool read;
  };
  const Case cases[] = {
      {"xml at the limit", XmlArrays(kMaxPlistDepth + 1), true},
      {"xml 200000 deep", XmlArrays(200000), false},
      {"binary at the limit", BinaryArrays(kMaxPlistDepth + 1, 1), true},
      {"binary one past", BinaryArrays(kMaxPlistDepth + 2, 1), false},
      {"binary 200000 deep", BinaryArrays(200000, 1), false},
      {"binary loop", BinaryArrays(3, 1, true), false},
      // Shared references: 14 levels of two read as 2^14 values, 40 levels as 2^40.
      {"binary shared, small", BinaryArrays(14, 2), true},
      {"binary shared, vast", BinaryArrays(40, 2), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const std::optional<PlistValue> root = ParsePlist(c.bytes, &error);
    EXPECT_EQ(root.has_value(), c.read) << error;
    if (!c.read) {
      EXPECT_NE(error.find("nests deeper than 200 levels"), std::string::npos) << error;
    }
  }
}

TEST_F(DeepDocuments, ASettingsAssetNestedBeyondTheLimitIsRefusedAndBracketsInTextsDoNotCount) {
  const std::string deep = R"({"Language": )" + Repeat("[", 100000) + Repeat("]", 100000) + "}";
  EXPECT_FALSE(VENKO::SettingAsset::FromSettingsText(deep, "Settings").has_value());
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "Settings asset Settings: arrays and objects nest deeper than"));
  // A value that is no language is quoted in part only.
  log().Clear();
  const std::string wide = R"({"Language": [")" + std::string(100000, 'x') + R"("]})";
  EXPECT_FALSE(VENKO::SettingAsset::FromSettingsText(wide, "Settings").has_value());
  ASSERT_EQ(log().Records().size(), 1u);
  EXPECT_LT(log().Records()[0].text.size(), 400u);
  const std::string texts = R"({"PromoteGames": [{"key": ")" + Repeat("[", 5000) + R"(", "value": "{{"}]})";
  const auto asset = VENKO::SettingAsset::FromSettingsText(texts, "Settings");
  ASSERT_TRUE(asset.has_value());
  EXPECT_EQ(asset->PromoteGames.at(0).key.size(), 5000u);
}

}  // namespace
