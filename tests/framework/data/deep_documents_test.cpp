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

// A binary list of `count` containers: each but the last holds `refs` references to the next one
// (to the first one when `loop`), the last none. Arrays, or dictionaries whose keys are all the
// one text "k" (the list's last object); sizes of 15 or more take the integer that follows.
std::string BinaryChain(int count, int refs, bool dictionaries = false, bool loop = false) {
  std::string out = "bplist00";
  std::vector<std::uint64_t> offsets;
  const auto key = static_cast<std::uint64_t>(count);
  for (int i = 0; i < count; ++i) {
    offsets.push_back(out.size());
    const bool last = i == count - 1;
    const int held = last && !loop ? 0 : refs;
    const int kind = dictionaries ? 0xD0 : 0xA0;
    if (held < 15) {
      out += static_cast<char>(kind | held);
    } else {
      out += static_cast<char>(kind | 0xF);
      out += '\x10';  // a one-byte integer
      out += static_cast<char>(held);
    }
    const std::uint64_t next = last ? 0 : static_cast<std::uint64_t>(i + 1);
    if (dictionaries)
      for (int r = 0; r < held; ++r) Put(out, key, 4);
    for (int r = 0; r < held; ++r) Put(out, next, 4);
  }
  offsets.push_back(out.size());
  out += "\x51k";  // the key text
  const std::uint64_t table = out.size();
  for (std::uint64_t offset : offsets) Put(out, offset, 4);
  out += std::string(6, '\0');
  out += '\x04';  // offset width
  out += '\x04';  // reference width
  Put(out, offsets.size(), 8);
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
      {"binary at the limit", BinaryChain(kMaxPlistDepth + 1, 1), true},
      {"binary one past", BinaryChain(kMaxPlistDepth + 2, 1), false},
      {"binary 200000 deep", BinaryChain(200000, 1), false},
      {"binary loop", BinaryChain(3, 1, false, true), false},
      {"dictionaries at the limit", BinaryChain(kMaxPlistDepth + 1, 1, true), true},
      {"dictionaries one past", BinaryChain(kMaxPlistDepth + 2, 1, true), false},
      // Shared references: 14 levels of two read as 2^14 values, 40 levels as 2^40; 16
      // references a level take the longer size form.
      {"binary shared, small", BinaryChain(14, 2), true},
      {"binary shared, vast", BinaryChain(40, 2), false},
      {"binary shared, wide", BinaryChain(3, 16), true},
      {"binary shared, wide and vast", BinaryChain(7, 16), false},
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
