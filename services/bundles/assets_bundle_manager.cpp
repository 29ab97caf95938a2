/*
 * Loads bundles on demand into a map by kind and name and owns them there, so a bundle pointer
 * handed out is good only until the next unloading. The static methods reach the run's component
 * through Instance, and the loading ones go on to LoadBundle, which asks the map before the disk.
 * Work that replaces or deletes bundle files unloads the map first, and is held back while the
 * updater is busy. The atlas map only refers to atlases taken from UI bundles, so it is emptied
 * together with them.
 */
#include "services/bundles/assets_bundle_manager.h"

#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/platform/files.h"
#include "engine/res/template_asset.h"
#include "engine/wiring/bundle_atlas.h"
#include "services/bundles/assets_bundle_path_setting.h"

namespace {

// The run's instance, so that each runtime has its own.
struct ManagerInstance {
  eng::Ref<AssetsBundleManager> manager;
};

// The text in what becomes the subject of the log line, as in "clearing the bundle cache is
// refused". Asking creates the manager when there is none yet.
bool UpdateRunning(const char* what) {
  const bool running = AssetsBundleManager::Instance().Updater().IsUpdating();
  if (running) eng::LogError(std::string("AssetsBundleManager: an update is running; ") + what + " is refused");
  return running;
}

}  // namespace

AssetsBundleManager& AssetsBundleManager::Instance() {
  eng::Runtime* rt = eng::Runtime::Current();
  if (!rt) throw std::logic_error("AssetsBundleManager needs a running engine");
  ManagerInstance& instance = rt->Service<ManagerInstance>();
  // A reference that gives null, as on first use, leads to a new object below.
  if (AssetsBundleManager* manager = instance.manager.Get()) return *manager;
  eng::Object* object = rt->CreateObject(kObjectName);
  AssetsBundleManager* manager = object->AddComponent<AssetsBundleManager>();
  // Filled only after AddComponent has returned, so code that runs while the component is being
  // added must not call Instance: it would find no manager and create another.
  instance.manager = manager;
  return *manager;
}

void AssetsBundleManager::OnCreate() {
  GetObject().SetName(kObjectName);
  // Updater() dereferences this pointer without a test, so it has to be set before anything asks
  // for the updater.
  mAssetsBundleUpdater = GetObject().AddComponent<AssetsBundleUpdater>();
  GetRuntime().MarkPersistent(&GetObject());
  // Indexing the map is enough to create an empty inner map for each kind.
  for (AssetBundleType type : {AssetBundleType::Model, AssetBundleType::Scene, AssetBundleType::UI})
    mAssetBundles[type];
}

void AssetsBundleManager::OnDestroy() { UnloadBundles(); }

eng::AssetBundle* AssetsBundleManager::FindBundle(AssetBundleType type, const std::string& bundleName) const {
  const auto kind = mAssetBundles.find(type);
  if (kind == mAssetBundles.end()) return nullptr;
  const auto it = kind->second.find(bundleName);
  return it == kind->second.end() ? nullptr : it->second.get();
}

// Gives the kept bundle, or loads and keeps it. Only a successful load is stored, so after a
// failure the next call tries the disk again.
eng::AssetBundle* AssetsBundleManager::LoadBundle(AssetBundleType type, const std::string& bundleName) {
  if (eng::AssetBundle* loaded = FindBundle(type, bundleName)) return loaded;
  const char* folder = type == AssetBundleType::Model ? "Model"
                       : type == AssetBundleType::UI  ? "UI"
                       : type == AssetBundleType::Scene ? "Scene"
                                                       : nullptr;
  // Quantity, or a value outside the enumeration, has no folder and loads nothing.
  if (!folder) return nullptr;
  // The name is the caller's: it may only name a file of the kind's folder.
  std::string why;
  const std::string key = std::string("AssetsBundle/") + folder + "/" + bundleName + ".assetbundle";
  // For the UI name "Menu" the key is "AssetsBundle/UI/Menu.assetbundle" and passes; "../x" is
  // refused for its path separator. The test comes before the path methods, which create folders.
  if (!eng::Check(AssetsBundlePathSetting::IsBundleKey(key, why),
                  "AssetsBundleManager: \"" + bundleName + "\" is no bundle name: " + why))
    return nullptr;
  const std::string path = (type == AssetBundleType::Model ? AssetsBundlePathSetting::ModelPath()
                            : type == AssetBundleType::UI  ? AssetsBundlePathSetting::UIPath()
                                                           : AssetsBundlePathSetting::ScenePath()) +
                           "/" + bundleName + ".assetbundle";
  // An absent file gives none without a log line here.
  if (!eng::Files().Exists(path)) return nullptr;
  std::unique_ptr<eng::AssetBundle> bundle = eng::AssetBundle::LoadFromFile(GetRuntime(), path);
  if (!bundle) return nullptr;  // logged
  return (mAssetBundles[type][bundleName] = std::move(bundle)).get();
}

// Each bundle is told to unload before the map drops its owner. The entries of the kinds stay,
// with empty inner maps.
void AssetsBundleManager::UnloadBundles() {
  for (auto& [type, bundles] : mAssetBundles) {
    for (auto& [name, bundle] : bundles) bundle->Unload(true);
    bundles.clear();
  }
  mAtlasDic.clear();
}

bool AssetsBundleManager::ClearCache() {
  if (UpdateRunning("clearing the bundle cache")) return false;
  // Comes before the deletion, so that no bundle is still loaded from a file that is about to go.
  Instance().UnloadBundles();
  const std::string root = AssetsBundlePathSetting::AssetsBundleRootPath();
  // An empty root must not reach DeleteFolder.
  if (root.empty()) return false;  // logged
  return eng::Files().DeleteFolder(root);
}

void AssetsBundleManager::UnloadAllBundles() { Instance().UnloadBundles(); }

void AssetsBundleManager::UpdateBundleFromStreamingAssets(
    AssetsBundleUpdater::EventAssetsBundleDownload processCallback,
    AssetsBundleUpdater::EventAssetsBundlePredownload predownloadCallback,
    AssetsBundleUpdater::EventAssetsBundleUpdateFinish onFinishCallback) {
  AssetsBundleManager& manager = Instance();
  // While an update runs the loaded bundles are left alone, but the call is passed on and the
  // updater deals with it.
  if (!manager.Updater().IsUpdating()) manager.UnloadBundles();
  manager.Updater().UpdateBundleFromStreamingAssets(std::move(processCallback), std::move(predownloadCallback),
                                                    std::move(onFinishCallback));
}

void AssetsBundleManager::UpdateBundleFromWebService(
    AssetsBundleUpdater::EventAssetsBundleDownload processCallback,
    AssetsBundleUpdater::EventAssetsBundlePredownload predownloadCallback,
    AssetsBundleUpdater::EventAssetsBundleUpdateFinish onFinishCallback,
    AssetsBundleUpdater::EventAssetsBundleDownloadProgress onDownloadProgressCallback, std::string ipAddress) {
  AssetsBundleManager& manager = Instance();
  if (!manager.Updater().IsUpdating()) manager.UnloadBundles();
  // The updater takes the address first; here it stands last, as a parameter with a default value
  // must.
  manager.Updater().UpdateBundleFromWebService(std::move(ipAddress), std::move(processCallback),
                                               std::move(predownloadCallback), std::move(onFinishCallback),
                                               std::move(onDownloadProgressCallback));
}

bool AssetsBundleManager::ForceReplaceBundleFromStreamingAssets() {
  // Refusing comes before the unloading, so a refused call leaves the loaded bundles usable.
  if (UpdateRunning("the full replacement")) return false;
  AssetsBundleManager& manager = Instance();
  manager.UnloadBundles();
  return manager.Updater().ForceReplaceBundleFromStreamingAssets();
}

bool AssetsBundleManager::LoadScene(const std::string& sceneBundleName) {
  return Instance().LoadBundle(AssetBundleType::Scene, sceneBundleName) != nullptr;
}

eng::Object* AssetsBundleManager::LoadModel(const std::string& modelBundleName, const std::string& objectName) {
  eng::AssetBundle* bundle = Instance().LoadBundle(AssetBundleType::Model, modelBundleName);
  eng::TemplateAsset* tmpl = bundle ? bundle->FindTemplate(objectName) : nullptr;
  // A template can only come from a loaded bundle, so bundle needs no second test. A bundle
  // without that template stays loaded all the same.
  return tmpl ? bundle->Instantiate(*tmpl) : nullptr;
}

// Asks the kept references first. If one no longer gives an atlas, the atlas is made again from
// the bundle, which may itself still be loaded, and the entry is overwritten.
eng::Atlas* AssetsBundleManager::LoadUIAtlas(const std::string& atlasName) {
  AssetsBundleManager& manager = Instance();
  if (const auto it = manager.mAtlasDic.find(atlasName); it != manager.mAtlasDic.end())
    if (eng::Atlas* atlas = it->second.Get()) return atlas;
  eng::AssetBundle* bundle = manager.LoadBundle(AssetBundleType::UI, atlasName);
  // A UI bundle whose main file is not an atlas gives none, yet stays loaded under its name.
  if (!bundle || bundle->MainKind() != "atlas") return nullptr;
  eng::Atlas* atlas = eng::LoadBundleAtlas(*bundle, bundle->MainPath());
  if (atlas) manager.mAtlasDic[atlasName] = atlas;
  return atlas;
}
