#pragma once
// AssetsBundleManager: the entry point for the asset bundles kept below the data folder. It
// loads bundles of three kinds (models, scenes, widget atlases) from their folders, keeps
// each loaded bundle under its name until everything is unloaded, and starts the updates of
// AssetsBundleUpdater after unloading everything, so no bundle is in use while its file is
// replaced. One instance per run, on a persistent object made on first use.

#include <map>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/scene/asset_bundle.h"
#include "engine/ui/ui_atlas.h"
#include "services/bundles/assets_bundle_updater.h"

class AssetsBundleManager : public eng::Component {
  ENG_COMPONENT(AssetsBundleManager, eng::Component)
 public:
  enum class AssetBundleType { Model = 0, Scene = 1, UI = 2, Quantity = 3 };
  static constexpr const char* kObjectName = "_Assets_Bundle_Manager";
  static constexpr const char* kDefaultServiceAddress = "http://127.0.0.1/";

  // Unloads everything and deletes the bundle root with every file below it. Refused (false,
  // logged) while an update runs; false (logged) when the folder cannot be deleted.
  static bool ClearCache();
  static void UnloadAllBundles();
  // Unload everything, then start the updater's update; ignored while one runs.
  static void UpdateBundleFromStreamingAssets(AssetsBundleUpdater::EventAssetsBundleDownload processCallback,
                                              AssetsBundleUpdater::EventAssetsBundlePredownload predownloadCallback,
                                              AssetsBundleUpdater::EventAssetsBundleUpdateFinish onFinishCallback);
  static void UpdateBundleFromWebService(AssetsBundleUpdater::EventAssetsBundleDownload processCallback,
                                         AssetsBundleUpdater::EventAssetsBundlePredownload predownloadCallback,
                                         AssetsBundleUpdater::EventAssetsBundleUpdateFinish onFinishCallback,
                                         AssetsBundleUpdater::EventAssetsBundleDownloadProgress onDownloadProgressCallback,
                                         std::string ipAddress = kDefaultServiceAddress);
  // Refused (false, logged) while an update runs.
  static bool ForceReplaceBundleFromStreamingAssets();
  // Loads the scene bundle; true when it is loaded, its scenes then loadable by name.
  static bool LoadScene(const std::string& sceneBundleName);
  // A new copy, in the loaded scene, of the template named objectName (a name or a resource
  // path) of the model bundle; none when the bundle or the template is missing.
  static eng::Object* LoadModel(const std::string& modelBundleName, const std::string& objectName);
  // The atlas of the UI bundle named atlasName (the bundle's main file, an atlas), kept under
  // that name; none when the bundle or its main atlas is missing.
  static eng::Atlas* LoadUIAtlas(const std::string& atlasName);

  static AssetsBundleManager& Instance();
  AssetsBundleUpdater& Updater() { return *mAssetsBundleUpdater; }
  // The loaded bundle of that kind and name, or none.
  eng::AssetBundle* FindBundle(AssetBundleType type, const std::string& bundleName) const;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  eng::AssetBundle* LoadBundle(AssetBundleType type, const std::string& bundleName);
  void UnloadBundles();

  AssetsBundleUpdater* mAssetsBundleUpdater = nullptr;
  std::map<AssetBundleType, std::map<std::string, std::unique_ptr<eng::AssetBundle>>> mAssetBundles;
  std::map<std::string, eng::Ref<eng::Atlas>> mAtlasDic;
};
