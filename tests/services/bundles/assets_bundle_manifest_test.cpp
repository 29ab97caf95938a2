// The manifest's text: reading, writing, round trips and the faults of outside text.
#include "services/bundles/assets_bundle_manifest.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(AssetsBundleManifest, EmptyArrayAndEmptyManifest) {
  AssetsBundleManifest m;
  // Serialize reads text into the manifest, despite its name, and ToJson is the way back.
  m.Serialize("[]");
  EXPECT_TRUE(m.ResHashValues().empty());
  EXPECT_EQ(m.ToJson(), "[]");
}

TEST(AssetsBundleManifest, SizesAsNumbersOrTextReadTheSameAndTheWrittenFormReadsBack) {
  AssetsBundleManifest m;
  // The second entry has its keys in another order and a size of 9000000000, past the 4294967295
  // that 32 bits can hold, so both key order and narrowing are covered.
  m.Serialize(R"([{"path":"AssetsBundle/UI/b.assetbundle","size":42,"hash":"BB"},
                  {"hash":"AA","size":"9000000000","path":"AssetsBundle/Model/a.assetbundle"}])");
  ASSERT_EQ(m.ResHashValues().size(), 2u);
  EXPECT_EQ(m.ResHashValues()[0].first, "AssetsBundle/UI/b.assetbundle");  // the order read
  EXPECT_EQ(m.ResHashValues()[0].second, AssetsBundleManifest::BundleInfo("BB", 42));
  EXPECT_EQ(m.ResHashValues()[1].second, AssetsBundleManifest::BundleInfo("AA", 9000000000));
  const std::string text = m.ToJson();
  // Writing settles on one form whatever was read: path, size, hash in that order, and the size as
  // text, so the number 42 comes out as "42".
  EXPECT_EQ(text,
            R"([{"path":"AssetsBundle/UI/b.assetbundle","size":"42","hash":"BB"},)"
            R"({"path":"AssetsBundle/Model/a.assetbundle","size":"9000000000","hash":"AA"}])");
  AssetsBundleManifest again;
  again.Serialize(text);
  EXPECT_EQ(again.ResHashValues(), m.ResHashValues());
}

TEST(AssetsBundleManifest, QuotesAndBackslashesAreWrittenAsValidJson) {
  AssetsBundleManifest m;
  // The path is a"b\c. Written unescaped, its quote would end the JSON string early and the text
  // could not be read back.
  m.Add("a\"b\\c", AssetsBundleManifest::BundleInfo("H", 1));
  AssetsBundleManifest again;
  again.Serialize(m.ToJson());
  ASSERT_EQ(again.ResHashValues().size(), 1u);
  EXPECT_EQ(again.ResHashValues()[0].first, "a\"b\\c");
}

TEST(AssetsBundleManifest, FaultsThrowAndKeepTheEntriesReadBefore) {
  struct Case {
    const char* text;
    const char* message;
    // Entries expected after the throw. Reading adds them one by one, so a fault in entry 1 leaves
    // entry 0 in place.
    std::size_t kept;
  };
  // The twenty-digit size is past the signed 64-bit limit of about 9.2e18. For the path listed
  // twice, one entry stays, as the throw comes before a second is added.
  const Case cases[] = {
      {"not json", "not JSON", 0},
      {R"({"path":"a"})", "not a JSON array", 0},
      {R"([{"path":"a","size":"1","hash":"h"},{"path":"b","hash":"h"}])", "entry 1 has no \"size\"", 1},
      {R"([{"path":"a","size":"4x","hash":"h"}])", "not a 64-bit integer", 0},
      {R"([{"path":"a","size":"99999999999999999999","hash":"h"}])", "not a 64-bit integer", 0},
      {R"([{"path":"a","size":1.5,"hash":"h"}])", "not a 64-bit integer", 0},
      {R"([{"path":"a","size":"1","hash":"h"},{"path":"a","size":"2","hash":"g"}])", "listed twice", 1},
      {R"([7])", "entry 0 is not an object", 0},
  };
  for (const Case& c : cases) {
    AssetsBundleManifest m;
    // This entry must vanish even when the text is not JSON at all: a count of 0 there proves that
    // old entries are dropped before parsing can fail, as one left over would make it 1.
    m.Add("left over", AssetsBundleManifest::BundleInfo("x", 0));
    try {
      m.Serialize(c.text);
      ADD_FAILURE() << "no fault for " << c.text;
    } catch (const std::invalid_argument& e) {
      // Only a part of the message is compared, so its wording around that part may change.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(m.ResHashValues().size(), c.kept) << c.text;
  }
}

}  // namespace
