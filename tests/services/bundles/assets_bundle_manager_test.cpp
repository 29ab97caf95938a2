// The bundle cache: loading models, atlases and scenes from the bundle folders, unloading,
// clearing, names from outside, and the refusals while an update runs.
#include "services/bundles/assets_bundle_manager.h"

#include <gtest/gtest.h>

#include "bundle_test_util.h"
#include "engine/res/bundle_archive.h"
#include "engine/res/template_asset.h"
#include "engine/scene/scenes.h"
#include "services/bundles/assets_bundle_path_setting.h"
#include "tests/source_tree.h"

namespace {

using namespace bundle_test;

// A component of the bundle's template: an atlas field read through the bundle.
class Crown : public eng::Component {
  ENG_COMPONENT(Crown, eng::Component)
 public:
  // Loading fills this from the template's text "Shop/Atlas", so a non-null atlas shows that a
  // reference inside the bundle was resolved by path.
  eng::Ref<eng::Atlas> atlas;
  int gems = 0;
  // The two names here must equal the keys in the template text that StoreBundle writes, "atlas"
  // and "gems", or the values there would not reach the fields.
  static void Describe(eng::TypeBuilder<Crown>& b) { b.Field("atlas", &Crown::atlas).Field("gems", &Crown::gems); }
};

class ManagerTest : public BundleTest {
 protected:
  // The type is added before a test loads anything, because the stored template names its
  // component "Crown" as text and the runtime has to find a type for it.
  ManagerTest() { rt().Types().Add<Crown>(); }

  // A bundle of a template, an atlas with its picture and a scene, stored as `key`.
  void StoreBundle(const std::string& key, const std::string& main = "") {
    // A failed ASSERT in this helper returns from the helper alone: the failure is recorded, but
    // the calling test goes on, perhaps without its bundle.
    eng::BundleArchive archive;
    std::string error;
    // The paths given here decide the names used later: Shop/Crown.template.json is found as
    // "Crown" or "Shop/Crown", without the suffix.
    ASSERT_TRUE(archive.Add("Shop/Crown.template.json",
                            R"({"name": "Crown", "components": [{"type": "Crown", "atlas": "Shop/Atlas", "gems": 7}],
                                "children": [{"name": "Jewel"}]})",
                            error));
    ASSERT_TRUE(archive.Add("Shop/Atlas.atlas.json",
                            R"({"texture": "Shop/Atlas", "sprites": [{"name": "gem", "width": 2, "height": 1}]})", error));
    // The picture has the atlas's own path but for the suffix, which is what the atlas's texture
    // "Shop/Atlas" refers to.
    ASSERT_TRUE(archive.Add("Shop/Atlas.png", Slurp(std::string(tiara::source_tree::kFixturesDir) + "/content/UI/Atlas/Main.png"), error));
    ASSERT_TRUE(archive.Add("scenes/Boutique.scene.json", R"({"objects": [{"name": "Counter"}]})", error));
    // LoadUIAtlas goes by the main file, so the UI test names one. Models are found by template
    // name and need none.
    ASSERT_TRUE(archive.SetMain(main, error));
    Persist(key, archive.ToJson());
  }
};

TEST_F(ManagerTest, LoadModelCopiesANamedTemplateOfTheBundle) {
  StoreBundle("AssetsBundle/Model/crown.assetbundle");
  eng::Object* crown = AssetsBundleManager::LoadModel("crown", "Crown");
  ASSERT_NE(crown, nullptr);
  // The suffix shows that the caller gets a copy of the template, not the template itself.
  EXPECT_EQ(crown->GetName(), "Crown(Clone)");
  Crown* c = crown->GetComponent<Crown>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->gems, 7);
  ASSERT_NE(c->atlas.Get(), nullptr);
  EXPECT_NE(c->atlas->GetSprite("gem"), nullptr);
  EXPECT_NE(AssetsBundleManager::LoadModel("crown", "Shop/Crown"), nullptr);  // a path works too
  EXPECT_EQ(AssetsBundleManager::LoadModel("crown", "Nothing"), nullptr);
  EXPECT_EQ(AssetsBundleManager::Instance().FindBundle(AssetsBundleManager::AssetBundleType::Model, "crown"),
            AssetsBundleManager::Instance().FindBundle(AssetsBundleManager::AssetBundleType::Model, "crown"));

  // Unloading takes the copies and the bundle's assets with it.
  eng::Ref<eng::Object> kept(crown);
  // From here on crown may point to a destroyed object, so only the Ref made before the unloading
  // may be asked about it.
  AssetsBundleManager::UnloadAllBundles();
  Frames(1);
  EXPECT_FALSE(kept.Alive());
  EXPECT_EQ(AssetsBundleManager::Instance().FindBundle(AssetsBundleManager::AssetBundleType::Model, "crown"), nullptr);
}

TEST_F(ManagerTest, MissingBundlesGiveNoneAndMakeOnlyTheBundleFolders) {
  EXPECT_EQ(AssetsBundleManager::LoadModel("absent", "Crown"), nullptr);
  EXPECT_EQ(AssetsBundleManager::LoadUIAtlas("absent"), nullptr);
  EXPECT_FALSE(AssetsBundleManager::LoadScene("absent"));
  // Both checks are needed: no file was written by the failed loads, yet the folder that was
  // searched now exists.
  EXPECT_TRUE(FilesBelow(Data()).empty());
  EXPECT_TRUE(fs::is_directory(Data() / "AssetsBundle/Model"));
  // Names from callers stay inside their folder.
  Persist("secret.assetbundle", "{}");
  // From AssetsBundle/Model, "../../secret" leads to the secret.assetbundle just stored in the
  // data folder. That file exists, so the null must come from refusing the name and not from a
  // missing file.
  for (const char* name : {"../../secret", "../Model/x", "a/b", ""}) {
    EXPECT_EQ(AssetsBundleManager::LoadModel(name, "Crown"), nullptr) << name;
    EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "is no bundle name")) << name;
  }
}

TEST_F(ManagerTest, AFaultyBundleFileGivesNoneWithAnErrorNamingIt) {
  // The text is valid JSON, but its one file has a path that climbs out with "..".
  Persist("AssetsBundle/Model/bad.assetbundle", R"({"bundle": 1, "files": [{"path": "../x", "text": ""}]})");
  EXPECT_EQ(AssetsBundleManager::LoadModel("bad", "Crown"), nullptr);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "bad.assetbundle"));
}

TEST_F(ManagerTest, LoadUIAtlasLoadsTheBundleOnceAndGivesTheSameAtlas) {
  // Unlike a template's name, the main file is given as its full path in the archive, suffix
  // included.
  StoreBundle("AssetsBundle/UI/shop.assetbundle", "Shop/Atlas.atlas.json");
  eng::Atlas* atlas = AssetsBundleManager::LoadUIAtlas("shop");
  ASSERT_NE(atlas, nullptr);
  EXPECT_NE(atlas->GetSprite("gem"), nullptr);
  // The bundle is looked up between the two loads, so the comparison after the second one shows
  // that it was not replaced by a fresh copy.
  eng::AssetBundle* bundle = AssetsBundleManager::Instance().FindBundle(AssetsBundleManager::AssetBundleType::UI, "shop");
  EXPECT_EQ(AssetsBundleManager::LoadUIAtlas("shop"), atlas);
  EXPECT_EQ(AssetsBundleManager::Instance().FindBundle(AssetsBundleManager::AssetBundleType::UI, "shop"), bundle);
  eng::Ref<eng::Atlas> kept(atlas);
  AssetsBundleManager::UnloadAllBundles();
  EXPECT_FALSE(kept.Alive());
  // A UI bundle whose main file is no atlas has none.
  StoreBundle("AssetsBundle/UI/plain.assetbundle", "Shop/Crown.template.json");
  // The plain bundle also holds Shop/Atlas, but LoadUIAtlas does not fall back on it when the main
  // file is a template.
  EXPECT_EQ(AssetsBundleManager::LoadUIAtlas("plain"), nullptr);
}

TEST_F(ManagerTest, AHeldSceneIsLoadableByNameUntilTheBundleIsUnloaded) {
  StoreBundle("AssetsBundle/Scene/boutique.assetbundle");
  eng::Scenes& scenes = eng::Scenes::Of(rt());
  // This must fail first, otherwise the later success would not prove that the scene came from the
  // bundle. The names differ: "boutique" is the bundle's file, "Boutique" the scene in it.
  EXPECT_FALSE(scenes.LoadScene("Boutique"));
  ASSERT_TRUE(AssetsBundleManager::LoadScene("boutique"));
  EXPECT_TRUE(scenes.LoadScene("Boutique"));
  // LoadScene only reports that the scene was accepted. The active scene and its objects are
  // looked at after a frame has run.
  Frames(1);
  EXPECT_EQ(scenes.ActiveSceneName(), "Boutique");
  EXPECT_NE(rt().Find("Counter"), nullptr);
  EXPECT_NE(rt().Find(AssetsBundleManager::kObjectName), nullptr);  // the manager persists

  AssetsBundleManager::UnloadAllBundles();
  EXPECT_FALSE(scenes.LoadScene("Boutique"));
  ASSERT_TRUE(AssetsBundleManager::LoadScene("boutique"));  // read from its file again
  EXPECT_NE(AssetsBundleManager::Instance().FindBundle(AssetsBundleManager::AssetBundleType::Scene, "boutique"), nullptr);
}

TEST_F(ManagerTest, ClearCacheDeletesTheRootAndTheFoldersComeBackOnUse) {
  StoreBundle("AssetsBundle/Model/crown.assetbundle");
  ASSERT_NE(AssetsBundleManager::LoadModel("crown", "Crown"), nullptr);
  EXPECT_TRUE(AssetsBundleManager::ClearCache());
  // This has to be checked before UIPath is called, since asking for the path makes the folders
  // again.
  EXPECT_FALSE(fs::exists(Data() / "AssetsBundle"));
  EXPECT_EQ(AssetsBundlePathSetting::UIPath(), (Data() / "AssetsBundle/UI").string());
  EXPECT_TRUE(fs::is_directory(Data() / "AssetsBundle/UI"));
  EXPECT_TRUE(FilesBelow(Data()).empty());
}

TEST_F(ManagerTest, ClearingAndTheFullReplacementAreRefusedWhileAnUpdateRuns) {
  Package(AssetsBundleUpdater::kManifestPath, Manifest({Entry("AssetsBundle/Model/a.assetbundle", "A")}));
  Package("AssetsBundle/Model/a.assetbundle", "A");
  // This bundle is not in the packaged manifest, so it serves as a witness: had either refused
  // call deleted anything before refusing, it would be gone.
  Persist("AssetsBundle/Model/keep.assetbundle", "kept");
  // No frame runs before the two calls below, so an update counts as running from its start, not
  // from its first frame.
  AssetsBundleManager::UpdateBundleFromStreamingAssets(OnDownload(), OnPre(), OnFinish());
  EXPECT_FALSE(AssetsBundleManager::ClearCache());
  EXPECT_FALSE(AssetsBundleManager::ForceReplaceBundleFromStreamingAssets());
  EXPECT_EQ(Persisted("AssetsBundle/Model/keep.assetbundle"), "kept");
  ASSERT_TRUE(UntilFinished());
  EXPECT_EQ(calls.Joined(), "pre 1 begin 0 unzip 0 end 0 finish true");
  // The refusal ends with the update: the same call that gave false above now succeeds.
  EXPECT_TRUE(AssetsBundleManager::ClearCache());
}

}  // namespace
