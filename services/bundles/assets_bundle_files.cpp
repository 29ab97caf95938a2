// The updater's file work: packaged files, the comparison with the manifest, the checks of a
// manifest from outside, and decompression in place.
#include "services/bundles/assets_bundle_updater.h"

#include "engine/core/check.h"
#include "engine/core/runtime.h"
#include "engine/platform/files.h"
#include "engine/platform/http_client.h"
#include "engine/platform/http_url_read.h"
#include "engine/res/bundle_archive.h"
#include "services/bundles/assets_bundle_path_setting.h"
#include "services/bundles/bundle_paths.h"
#include "services/crypto/crypt_utils.h"

namespace {

// The temporary lies beside the bundle, so the rename in SwapIn stays within one folder.
constexpr const char* kTempSuffix = "_temp_uncompress";

// An exception counts as not compressed, so both decompress methods report success for a file that
// cannot be read here.
bool IsCompressed(const std::string& filePath) {
  try {
    return CryptUtils::IsLZMACompressFile(filePath);
  } catch (const std::exception&) {
    return false;  // a missing file: nothing to decompress; the digest check names it
  }
}

// Replaces filePath by its decompressed temporary; an error text when that fails.
std::string SwapIn(const std::string& filePath) {
  eng::Files files;
  const std::string temp = filePath + kTempSuffix;
  // A failed delete is an error only while the file still exists; a target that is already gone
  // goes on to the rename.
  if (!files.Delete(filePath) && files.Exists(filePath)) return "the bundle " + filePath + " cannot be replaced";
  if (!files.Rename(temp, filePath)) return "the decompressed bundle cannot be renamed to " + filePath;
  return {};
}

}  // namespace

// Gives the whole packaged file as bytes, or none on a failure. The form of the packaged root
// decides the way: a URL is read over HTTP and blocks the caller until the read ends, anything
// else is read as a folder.
std::optional<std::string> AssetsBundleUpdater::ReadAllBytesFromStreamingAssets(const std::string& relativePath) {
  eng::Runtime* rt = eng::Runtime::Current();
  eng::Files* files = rt ? rt->GetServices().Find<eng::Files>() : nullptr;
  if (!eng::Check(files != nullptr, "AssetsBundleUpdater: the run has no file service")) return std::nullopt;
  const std::string& packaged = files->Roots().packaged_assets;
  if (eng::IsUrl(packaged)) {
    // The relative path is percent-encoded because it becomes part of a URL, where a space, for
    // one, has to be written as %20.
    const std::string url = eng::JoinPath(packaged, PercentEncodePath(relativePath));
    eng::UrlReadResult read = eng::ReadUrlBlocking(rt->Service<eng::HttpClient>(), url, kStreamingAssetsReadSeconds);
    if (!eng::Check(read.ok, "AssetsBundleUpdater: " + read.error)) return std::nullopt;
    return std::move(read.bytes);
  }
  const std::optional<std::filesystem::path> path = eng::SafeJoin(packaged, relativePath);
  if (!path) return std::nullopt;  // logged
  std::optional<eng::Bytes> bytes = files->ReadAllBytes(*path);
  if (!bytes) return std::nullopt;  // logged
  return std::string(bytes->begin(), bytes->end());
}

// The source is read completely before the destination is looked at, so a failed read leaves an
// existing destination file as it was.
bool AssetsBundleUpdater::CopyStreamingAssetsToPersistent(const std::string& srcInStreamingAssets,
                                                          const std::string& destInPersistent) {
  const std::optional<std::string> bytes = ReadAllBytesFromStreamingAssets(srcInStreamingAssets);
  if (!bytes) return false;
  const std::optional<std::string> dest = PersistentPathOf(destInPersistent);
  return dest && WriteBundleFile(*dest, *bytes);
}

// Lists the manifest entries whose stored file is absent, unreadable or different, in manifest
// order. With three entries, one matching, one absent and one with another digest, the list has
// two. No difference gives nullopt, never an empty list.
std::optional<AssetsBundleUpdater::DownloadFiles> AssetsBundleUpdater::CompareDiff(const AssetsBundleManifest& manifest) {
  DownloadFiles list;
  eng::Files files;
  for (const auto& [key, info] : manifest.ResHashValues()) {
    const std::optional<std::string> path = PersistentPathOf(key);
    if (!path) continue;  // logged
    bool same = false;
    if (files.Exists(*path)) {
      try {
        // The digests are compared as text, so letter case counts. The size is not compared; it
        // only travels along in the list.
        same = CryptUtils::Md5FromFile(*path) == info.hash;
      } catch (const std::exception&) {
        same = false;  // unreadable: fetch it again
      }
    }
    if (!same) list.push_back(DownloadFile{key, *path, info.size});
  }
  if (list.empty()) return std::nullopt;
  return list;
}

// Stops at the first entry that breaks a rule and describes it in error; when it returns true,
// error is left unchanged.
bool AssetsBundleUpdater::CheckManifest(const AssetsBundleManifest& manifest, std::string& error) {
  for (const auto& [key, info] : manifest.ResHashValues()) {
    std::string why;
    // The comma expression assigns the text first and then yields false as the return value.
    if (!AssetsBundlePathSetting::IsBundleKey(key, why))
      return error = "the manifest entry \"" + key + "\" is not a bundle path: " + why, false;
    // Both ends of the range are allowed: 0 passes, and so does exactly kMaxFileBytes. The sign is
    // tested before the cast to an unsigned type.
    if (info.size < 0 || static_cast<std::uintmax_t>(info.size) > eng::BundleArchive::kMaxFileBytes)
      return error = "the manifest entry \"" + key + "\" has the size " + std::to_string(info.size) +
                     ", not one from 0 to " + std::to_string(eng::BundleArchive::kMaxFileBytes),
             false;
    if (!PersistentPathOf(key)) return error = "the manifest entry \"" + key + "\" lies outside the bundle folder", false;
  }
  return true;
}

// Decompresses into the temporary and swaps it in only after that has succeeded. A file that is
// not compressed needs no work and counts as success.
bool AssetsBundleUpdater::DecompressFile(const std::string& filePath, std::uint64_t max_length) {
  if (!IsCompressed(filePath)) return true;
  try {
    CryptUtils::DecompressFileLZMA(filePath, filePath + kTempSuffix, max_length);
  } catch (const std::exception& e) {
    // Removes what a broken run may have written; the compressed bundle itself has not been
    // touched yet.
    eng::Files().Delete(filePath + kTempSuffix);
    eng::LogError(std::string("AssetsBundleUpdater: ") + e.what());
    return false;
  }
  const std::string error = SwapIn(filePath);
  return eng::Check(error.empty(), "AssetsBundleUpdater: " + error);
}

// For a file that is not compressed, onFinished runs before this method returns and the result is
// an empty pointer. A caller must therefore note the answer in the callback before it takes an
// expired pointer for a lost job.
std::weak_ptr<void> AssetsBundleUpdater::DecompressFileAsyn(const std::string& filePath, std::uint64_t max_length,
                                                            DecompressFinished onFinished) {
  if (!IsCompressed(filePath)) {
    onFinished(true, {});
    return {};
  }
  // Held by the poller's completion only: it expires unanswered when the poller is lost.
  auto watch = std::make_shared<int>(0);
  CryptUtils::DecompressFileLZMAAsyn(
      filePath, filePath + kTempSuffix, "", max_length,
      [watch, filePath, onFinished = std::move(onFinished)](const CryptUtils::JobResult& r) {
        if (!r.succeeded) {
          // The temporary goes before the callback runs, so a retry started from there meets no
          // leftover.
          eng::Files().Delete(filePath + kTempSuffix);
          onFinished(false, r.error);
          return;
        }
        // The swap is done before the answer, so on success filePath already holds the
        // decompressed bundle.
        const std::string error = SwapIn(filePath);
        onFinished(error.empty(), error);
      });
  // The local owner ends with this return; from then on the pointer lives only as long as the
  // completion that captured watch.
  return watch;
}
