// `tiara bundle`: a bundle made from a content folder loads in the engine and its template
// instantiates; its printed manifest entry describes the stored bundle; faults are reported.
#include "app/bundle_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/crypto.h"
#include "engine/res/template_asset.h"
#include "engine/scene/asset_bundle.h"
#include "engine/testing/engine_test.h"
#include "engine/testing/temp_folder.h"
#include "engine/wiring/content_assets.h"
#include "services/bundles/assets_bundle_manifest.h"
#include "services/bundles/assets_bundle_updater.h"
#include "services/crypto/crypt_utils.h"
#include "tests/source_tree.h"

namespace {

namespace fs = std::filesystem;

// Runs the bundle command in-process on a small content folder built in a temporary directory,
// then reads its results back through the engine's bundle loader and the updater's manifest and
// decompression code. The fixture's constructor writes the content, and Run calls the command with
// emptied streams, so a test can compare the exit status, the printed entry and the stored file of
// one run. The component declared here gives the bundled template a value, 12 pearls, that has to
// survive as far as the instantiated object.
class Tiara : public eng::Component {
  ENG_COMPONENT(Tiara, eng::Component)
 public:
  int pearls = 0;
  // Ties the JSON key to the member: "pearls": 12 in the template arrives through this entry, and
  // the default 0 would show that it had not.
  static void Describe(eng::TypeBuilder<Tiara>& b) { b.Field("pearls", &Tiara::pearls); }
};

void Write(const fs::path& path, std::string_view text) {
  // Opening an output stream creates no folders, so parents such as Props and .cache are made
  // first.
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Binary mode keeps the bytes as stored, which the hash and size comparisons depend on. A file
// that cannot be opened reads as an empty string.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class BundleCommandTest : public eng::testing::EngineTest {
 protected:
  BundleCommandTest() {
    // The type is registered under the name that the template's JSON uses, before any test
    // instantiates that template.
    rt().Types().Add<Tiara>();
    eng::ConnectContentAssets(rt());
    const fs::path content = folder / "content";
    Write(content / "Props/Tiara.template.json",
          R"({"name": "Tiara", "components": [{"type": "Tiara", "pearls": 12}], "children": [{"name": "Gem"}]})");
    Write(content / "Props/Gems.atlas.json", R"({"texture": "Props/Gems", "sprites": [{"name": "a", "width": 1, "height": 1}]})");
    // The atlas names the texture Props/Gems, so the picture goes in under that name. It is a real
    // PNG because a test loads it as a texture.
    fs::copy_file(std::string(tiara::source_tree::kFixturesDir) + "/content/UI/Atlas/Main.png", content / "Props/Gems.png");
    // This file and the hidden one below are bait: the exact path list in the first test would
    // show either of them if it were packed.
    Write(content / "README.md", "notes are left out");
    Write(content / ".cache/junk", "hidden files are left out");
  }
  // Both streams are emptied first, so out and err describe the latest call only. An empty content
  // argument stands for the fixture's own folder.
  int Run(const fs::path& file, std::string main = "", std::string key = "", bool lzma = false,
          std::string content = "") {
    out.str("");
    err.str("");
    tiara::BundleOptions options;
    options.content = content.empty() ? (folder / "content").string() : content;
    options.out = file.string();
    options.main = std::move(main);
    options.key = std::move(key);
    options.lzma = lzma;
    return tiara::BundleCommand(options, out, err);
  }

  eng::testing::TempFolder folder;
  std::ostringstream out, err;
};

TEST_F(BundleCommandTest, ABundleOfAContentFolderLoadsAndItsTemplateInstantiates) {
  const fs::path file = folder / "tiara.assetbundle";
  ASSERT_EQ(Run(file, "Props/Tiara.template.json", "AssetsBundle/Model/tiara.assetbundle"), 0)
      << err.str();
  AssetsBundleManifest entry;
  entry.Serialize(out.str());
  ASSERT_EQ(entry.ResHashValues().size(), 1u);
  const std::string stored = Read(file);
  EXPECT_EQ(entry.ResHashValues()[0].first, "AssetsBundle/Model/tiara.assetbundle");
  // The expected hash and size are worked out from the bytes on disk, so the entry has to describe
  // the file exactly as it was stored.
  EXPECT_EQ(entry.ResHashValues()[0].second, AssetsBundleManifest::BundleInfo(eng::Md5UpperHex(stored),
                                                                              static_cast<std::int64_t>(stored.size())));

  std::unique_ptr<eng::AssetBundle> bundle = eng::AssetBundle::LoadFromFile(rt(), file);
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->Archive().Paths(),
            (std::vector<std::string>{"Props/Gems.atlas.json", "Props/Gems.png", "Props/Tiara.template.json"}));
  // The main asset was given as Props/Tiara.template.json: the path drops the suffix, and the kind
  // is taken from it.
  EXPECT_EQ(bundle->MainPath(), "Props/Tiara");
  EXPECT_EQ(bundle->MainKind(), "template");
  auto* tmpl = bundle->Load<eng::TemplateAsset>(bundle->MainPath());
  ASSERT_NE(tmpl, nullptr);
  eng::Object* copy = bundle->Instantiate(*tmpl);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetName(), "Tiara(Clone)");
  ASSERT_NE(copy->GetComponent<Tiara>(), nullptr);
  EXPECT_EQ(copy->GetComponent<Tiara>()->pearls, 12);
  EXPECT_NE(copy->FindChild("Gem"), nullptr);
  EXPECT_NE(bundle->Load("Props/Gems", "texture"), nullptr);  // the picture came through whole
}

TEST_F(BundleCommandTest, TheCompressedFormDecompressesToTheBundleTheEntryDescribes) {
  const fs::path file = folder / "packed.assetbundle";
  ASSERT_EQ(Run(file, "", "", true), 0) << err.str();
  EXPECT_TRUE(CryptUtils::IsLZMACompressFile(file.string()));
  // The entry goes to the output stream, with no file of its own beside the bundle.
  EXPECT_FALSE(fs::exists(file.string() + ".json"));
  AssetsBundleManifest entry;
  entry.Serialize(out.str());
  ASSERT_EQ(entry.ResHashValues().size(), 1u);
  // With no key given, the entry's key is AssetsBundle/Model/ followed by the output file's name.
  EXPECT_EQ(entry.ResHashValues()[0].first, "AssetsBundle/Model/packed.assetbundle");
  // Decompression replaces the file in place, so the same path is read again below. The entry's
  // hash is that of the decompressed bytes, not of the packed file.
  ASSERT_TRUE(AssetsBundleUpdater::DecompressFile(file.string()));
  EXPECT_EQ(eng::Md5UpperHex(Read(file)), entry.ResHashValues()[0].second.hash);
  EXPECT_NE(eng::AssetBundle::LoadFromFile(rt(), file), nullptr);
}

TEST_F(BundleCommandTest, TheNextRunRemovesTheTemporaryFilesAKilledRunLeft) {
  const fs::path file = folder / "packed.assetbundle";
  // Only the first name has both this bundle's prefix and a six-character ending. The second ends
  // in two characters and the third belongs to another bundle, so both must survive.
  for (const char* name : {".packed.assetbundle.tmp-Ab12Cd", ".packed.assetbundle.tmp-zz", ".other.tmp-Ab12Cd"})
    Write(folder / name, "half a bundle");
  for (bool lzma : {true, false}) {
    ASSERT_EQ(Run(file, "", "", lzma), 0) << err.str();
    // The compressed run comes first and clears the leftover, so the removal message is looked for
    // in that run alone.
    if (lzma) {
      EXPECT_NE(err.str().find("removed " + (folder / ".packed.assetbundle.tmp-Ab12Cd").string()), std::string::npos)
          << err.str();
    }
  }
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder.Path()))
    if (entry.is_regular_file()) left.push_back(entry.path().filename().string());
  // Directory iteration has no fixed order, so the names are sorted before the comparison; the dot
  // files come ahead of the bundle.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{".other.tmp-Ab12Cd", ".packed.assetbundle.tmp-zz", "packed.assetbundle"}))
      << "only the bundle's own temporaries go";
}

TEST_F(BundleCommandTest, FaultsAreReportedAndWriteNothing) {
  const fs::path file = folder / "x.assetbundle";
  EXPECT_EQ(Run(file, "Props/None.template.json"), 1);
  EXPECT_NE(err.str().find("is not in the bundle"), std::string::npos) << err.str();
  EXPECT_EQ(Run(file, "", "", false, (folder / "absent").string()), 1);
  EXPECT_NE(err.str().find("is not a folder"), std::string::npos) << err.str();
  // Checked after both failed runs, which shared this output path, so neither may have left a
  // bundle there.
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(out.str().empty());
}

}  // namespace
