// Asset bundles in the resources module: the file's format and its faults, resources read
// from a bundle before the game's content, copies of its templates, and unloading.
#include "engine/res/bundle_archive.h"

#include <gtest/gtest.h>

#include <fstream>

#include "content_types.h"
#include "engine/res/template_asset.h"
#include "engine/scene/asset_bundle.h"
#include "engine/testing/temp_folder.h"

namespace eng {
namespace {

TEST(BundleArchive, TextAndBinaryFilesRoundTripInOrderWithTheirMain) {
  BundleArchive archive;
  std::string error;
  // The length is given because the bytes include a zero, at which a plain literal would end.
  const std::string binary("\x89PNG\r\n\x1a\n\x00\xff\xfe", 11);
  // Added before the "a/" path on purpose: the paths must come back in the order of adding, not
  // sorted.
  ASSERT_TRUE(archive.Add("b/Pic.png", binary, error));
  ASSERT_TRUE(archive.Add("a/Thing.template.json", "{\"name\": \"Thing \xC3\xA9\"}", error));
  ASSERT_TRUE(archive.SetMain("a/Thing.template.json", error));
  const std::string doc = archive.ToJson();
  // Bytes that are not valid text are stored as Base64. The template's accented letter is valid
  // UTF-8, and must come back byte for byte as well.
  EXPECT_NE(doc.find("\"base64\""), std::string::npos);
  std::optional<BundleArchive> back = BundleArchive::Parse(doc, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->Paths(), (std::vector<std::string>{"b/Pic.png", "a/Thing.template.json"}));
  EXPECT_EQ(*back->Find("b/Pic.png"), binary);
  EXPECT_EQ(*back->Find("a/Thing.template.json"), "{\"name\": \"Thing \xC3\xA9\"}");
  EXPECT_EQ(back->Main(), "a/Thing.template.json");
}

TEST(BundleArchive, FaultyDocumentsAreRefusedWithTheirFault) {
  // Pairs a document with a fragment of the expected message; the message may hold more around it.
  struct Case {
    const char* doc;
    const char* error;
  };
  const Case cases[] = {
      {"{", "is not JSON"},
      {"[]", "is not a JSON object"},
      {R"({"bundle": 2, "files": []})", "is not a bundle of format 1"},
      {R"({"files": []})", "is not a bundle of format 1"},
      {R"({"bundle": 1, "files": [], "extra": 0})", "unknown member \"extra\""},
      {R"({"bundle": 1, "files": {}})", "has no \"files\" array"},
      {R"({"bundle": 1, "files": [7]})", "files/0 is not an object"},
      {R"({"bundle": 1, "files": [{"path": "../x.txt", "text": ""}]})", "not a resource file path"},
      {R"({"bundle": 1, "files": [{"path": "/etc/passwd", "text": ""}]})", "not a resource file path"},
      {R"({"bundle": 1, "files": [{"path": "a//b.txt", "text": ""}]})", "not a resource file path"},
      {R"({"bundle": 1, "files": [{"path": "a\\b.txt", "text": ""}]})", "not a resource file path"},
      {R"({"bundle": 1, "files": [{"path": "a.txt", "text": ""}, {"path": "a.txt", "text": ""}]})", "listed twice"},
      {R"({"bundle": 1, "files": [{"path": "a.txt"}]})", "one of \"text\" or \"base64\""},
      {R"({"bundle": 1, "files": [{"path": "a.txt", "text": "", "base64": ""}]})", "one of \"text\" or \"base64\""},
      {R"({"bundle": 1, "files": [{"path": "a.png", "base64": "!!"}]})", "is not Base64"},
      {R"({"bundle": 1, "files": [{"path": "a.txt", "text": 5}]})", "is not a text"},
      {R"({"bundle": 1, "main": "b.txt", "files": [{"path": "a.txt", "text": ""}]})", "is not in the bundle"},
  };
  for (const Case& c : cases) {
    // Declared inside the loop, so that a message left by one case cannot pass for the next.
    std::string error;
    EXPECT_FALSE(BundleArchive::Parse(c.doc, error)) << c.doc;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.doc << " -> " << error;
  }
}

TEST(BundleArchive, FilesThatAreMissingOrStillCompressedAreRefusedByName) {
  testing::TempFolder folder;
  std::string error;
  EXPECT_FALSE(BundleArchive::ReadFile(folder / "none.assetbundle", error));
  EXPECT_NE(error.find("none.assetbundle cannot be read"), std::string::npos) << error;
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // read. The length of 9 keeps the zero bytes in.
  std::ofstream(folder / "packed.assetbundle", std::ios::binary) << std::string("\x5D\x00\x00\x40\x00rest", 9);
  EXPECT_FALSE(BundleArchive::ReadFile(folder / "packed.assetbundle", error));
  EXPECT_NE(error.find("is still LZMA-compressed"), std::string::npos) << error;
}

class AssetBundleTest : public ContentTest {
 protected:
  // Builds a bundle in memory from pairs of path and content, with no file on disk. A path that is
  // refused is reported, but the bundle is still made from the rest. The caller owns the bundle,
  // so it is gone at the end of the test body, before the fixture is torn down.
  std::unique_ptr<AssetBundle> Make(std::vector<std::pair<std::string, std::string>> files) {
    BundleArchive archive;
    std::string error;
    for (auto& [path, bytes] : files) EXPECT_TRUE(archive.Add(path, bytes, error)) << error;
    return std::make_unique<AssetBundle>(rt(), std::move(archive), "test.assetbundle");
  }
};

TEST_F(AssetBundleTest, TemplatesLoadFromTheBundleAndUseTheGameContentForWhatItDoesNotHold) {
  // The bundle holds this one file. The atlas and the button template it refers to exist in the
  // game's content, so both lookups have to go on from the bundle to there.
  auto bundle = Make({
      {"Shop/Crown.template.json",
       R"({"name": "Crown", "components": [{"type": "Mover", "speed": 4, "atlas": "UI/Atlas/Main"}],
           "children": [{"template": "UI/Button", "name": "Buy"}]})"},
  });
  auto* tmpl = bundle->Load<TemplateAsset>("Shop/Crown");
  ASSERT_NE(tmpl, nullptr);
  // The short name, without its folder, finds the same asset that the full path loaded.
  EXPECT_EQ(bundle->FindTemplate("Crown"), tmpl);
  EXPECT_EQ(res().Load<TemplateAsset>("Shop/Crown"), nullptr);  // not the game's
  Object* crown = bundle->Instantiate(*tmpl);
  ASSERT_NE(crown, nullptr);
  EXPECT_EQ(crown->GetName(), "Crown(Clone)");
  Mover* mover = crown->GetComponent<Mover>();
  ASSERT_NE(mover, nullptr);
  EXPECT_EQ(mover->speed, 4);
  ASSERT_NE(mover->atlas.Get(), nullptr);
  // Comparing pointers shows that the game's own atlas is shared, not loaded a second time.
  EXPECT_EQ(mover->atlas.Get(), res().Load<AtlasAsset>("UI/Atlas/Main"));  // from the game's content
  EXPECT_NE(crown->FindChild("Buy"), nullptr);
}

TEST_F(AssetBundleTest, APathTheBundleHoldsIsNeverTakenFromTheGame) {
  // Uses the path of an atlas the game also has, with a sprite named "own" to tell the two apart.
  auto bundle = Make({{"UI/Atlas/Main.atlas.json", R"({"sprites": [{"name": "own", "width": 1, "height": 1}]})"}});
  auto* atlas = bundle->Load<AtlasAsset>("UI/Atlas/Main");
  ASSERT_NE(atlas, nullptr);
  EXPECT_NE(atlas->Find("own"), nullptr);
  // Both atlases are loaded side by side under one path: the bundle's does not replace the game's.
  EXPECT_NE(atlas, res().Load<AtlasAsset>("UI/Atlas/Main"));
  // Another kind at a path it holds is missing, not the game's picture.
  EXPECT_EQ(bundle->Load("UI/Atlas/Main", "texture"), nullptr);
}

TEST_F(AssetBundleTest, UnloadingReleasesItsAssetsAndWhenAskedItsCopies) {
  auto bundle = Make({{"Shop/Crown.template.json", R"({"name": "Crown"})"}, {"Shop/words.txt", "hello"}});
  // Handles are used because the assets are about to be released, and a handle can be asked
  // whether its object is still alive.
  Ref<Asset> words(bundle->Load("Shop/words", "text"));
  Object* kept = bundle->Instantiate(*bundle->Load<TemplateAsset>("Shop/Crown"));
  Ref<Object> copy(kept);
  // With false the bundle's assets are released and later loads give null, but the copies made
  // from its templates stay in the scene.
  bundle->Unload(false);
  EXPECT_FALSE(words.Alive());
  EXPECT_EQ(bundle->Load("Shop/words", "text"), nullptr);
  // A frame passes first, so that a destruction put off to the end of the frame would show here.
  Frames(1);
  EXPECT_TRUE(copy.Alive());

  // A second bundle is needed, as the first one loads nothing after its unloading.
  auto other = Make({{"Shop/Crown.template.json", R"({"name": "Crown"})"}});
  Ref<Object> gone(other->Instantiate(*other->Load<TemplateAsset>("Shop/Crown")));
  // With true the copies go as well. The frame that follows lets their destruction take effect
  // before the handle is checked.
  other->Unload(true);
  Frames(1);
  EXPECT_FALSE(gone.Alive());
}

}  // namespace
}  // namespace eng
