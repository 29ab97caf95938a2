#pragma once
// AssetsBundlePathSetting: the folders of the asset bundles below the data folder. Every
// folder getter creates its folder when it is missing and returns its path; without a run
// or a file service it logs an error and returns the empty text.

#include <string>
#include <string_view>

class AssetsBundlePathSetting {
 public:
  static std::string AssetsBundleRootPath();  // data folder + "/AssetsBundle"
  static std::string ModelPath();             // root + "/Model"
  static std::string UIPath();                // root + "/UI"
  static std::string ScenePath();             // root + "/Scene"
  // root + "/ConfigData.assetbundle" (only the root folder is created).
  static std::string ConfigDataFilePath();

  // Creates the folder when it does not exist and returns path (empty when it cannot).
  static std::string EnsurePath(const std::string& path);
  // The model, UI and scene folders (and with them the root); false when one cannot be made.
  static bool EnsureAllPath();

  // Whether a manifest path from outside is a bundle path this game keeps:
  // "AssetsBundle/" + "Model", "UI" or "Scene" + "/" + name + ".assetbundle", the name
  // without '/', '\', "..", control characters or a leading '.'. Otherwise `why` says
  // what is wrong.
  static bool IsBundleKey(std::string_view key, std::string& why);
};
