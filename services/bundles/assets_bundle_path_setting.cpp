/*
 * Builds the bundle folder paths below the data folder, creating each folder when it is asked for,
 * and checks the form of bundle keys. Paths grow from data folder to root to kind folder, and an
 * empty text from one step is passed on by the next, so callers need only test the final result.
 * IsBundleKey works on the text alone and touches no file.
 */
#include "services/bundles/assets_bundle_path_setting.h"

#include "engine/core/check.h"
#include "engine/core/runtime.h"
#include "engine/platform/files.h"

namespace {

// The data folder, or the empty text (logged) without a run or a file service.
std::string DataFolder() {
  eng::Runtime* rt = eng::Runtime::Current();
  eng::Files* files = rt ? rt->GetServices().Find<eng::Files>() : nullptr;
  if (!eng::Check(files != nullptr, "AssetsBundlePathSetting: the run has no file service")) return {};
  return files->Roots().data.string();
}

}  // namespace

std::string AssetsBundlePathSetting::EnsurePath(const std::string& path) {
  if (path.empty()) return {};
  eng::Files files;
  // Creates the folder only when it is absent; the path comes back if either test holds.
  return files.FolderExists(path) || files.CreateFolder(path) ? path : std::string();
}

std::string AssetsBundlePathSetting::AssetsBundleRootPath() {
  const std::string data = DataFolder();
  // Without the test, an empty data folder would give "/AssetsBundle" at the top of the file
  // system.
  return data.empty() ? std::string() : EnsurePath(data + "/AssetsBundle");
}

std::string AssetsBundlePathSetting::ModelPath() {
  const std::string root = AssetsBundleRootPath();
  return root.empty() ? root : EnsurePath(root + "/Model");
}

std::string AssetsBundlePathSetting::UIPath() {
  const std::string root = AssetsBundleRootPath();
  return root.empty() ? root : EnsurePath(root + "/UI");
}

std::string AssetsBundlePathSetting::ScenePath() {
  const std::string root = AssetsBundleRootPath();
  return root.empty() ? root : EnsurePath(root + "/Scene");
}

std::string AssetsBundlePathSetting::ConfigDataFilePath() {
  const std::string root = AssetsBundleRootPath();
  // Only the root folder is created; whether the file exists is not tested.
  return root.empty() ? root : root + "/ConfigData.assetbundle";
}

bool AssetsBundlePathSetting::EnsureAllPath() {
  // Stops at the first failure, so the folders after it are not created.
  return !ModelPath().empty() && !UIPath().empty() && !ScenePath().empty();
}

bool AssetsBundlePathSetting::IsBundleKey(std::string_view key, std::string& why) {
  constexpr std::string_view kRoot = "AssetsBundle/";
  constexpr std::string_view kSuffix = ".assetbundle";
  if (!key.starts_with(kRoot)) return why = "it does not begin with \"AssetsBundle/\"", false;
  std::string_view rest = key.substr(kRoot.size());
  const std::size_t slash = rest.find('/');
  const std::string_view kind = rest.substr(0, slash);
  // Without a slash, kind is the whole rest: "AssetsBundle/UI" would pass the kind test, so the
  // missing slash is tested separately.
  if (slash == std::string_view::npos || (kind != "Model" && kind != "UI" && kind != "Scene"))
    return why = "its folder is not Model, UI or Scene", false;
  const std::string_view name = rest.substr(slash + 1);
  if (!name.ends_with(kSuffix) || name.size() == kSuffix.size())
    return why = "it does not name a file ending in \".assetbundle\"", false;
  for (const char c : name) {
    // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would count as below 0x20
    // without the cast.
    const auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\') return why = "its name holds a path separator", false;
    if (u < 0x20 || u == 0x7F) return why = "its name holds a control character", false;
  }
  // Two dots are refused anywhere in the name, so "a..b.assetbundle" fails too.
  if (name.starts_with(".") || name.find("..") != std::string_view::npos) return why = "its name holds \"..\" or begins with '.'", false;
  return true;
}
