#pragma once
// AssetsBundleUpdater: brings the bundles below the data folder up to date with a manifest,
// from the packaged copies or from a web service: entries missing or differing by MD5 are
// fetched one after another, decompressed in place when LZMA-compressed, and checked against
// the manifest; each step is a state of an FSM stepped once a frame and reported to
// listeners (begin, then unzip and end, or end with an error).
//
// Everything from outside is checked before anything is written: a manifest entry must be a
// bundle path (AssetsBundlePathSetting::IsBundleKey) with a size from 0 to the LZMA length
// limit, or the update finishes false having fetched nothing. A fetched bundle may not
// decompress to more than its manifest size and must have the manifest's digest, else it is
// deleted, its step ends with an error and the update finishes false. Every GET has a
// timeout, and a decompression whose poller went with its scene fails the update, so an
// update always finishes.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/platform/http_request.h"
#include "services/bundles/assets_bundle_manifest.h"
#include "services/fsm/fsm.h"

enum class BundleUpdateState { begin = 0, unzip = 1, end = 2 };

class AssetsBundleUpdater : public eng::Component {
  ENG_COMPONENT(AssetsBundleUpdater, eng::Component)
 public:
  enum class UpdaterState {
    None = 0,
    DownloadStreamingAssetsManifest = 1,
    DownloadStreamingAssetsBundle = 2,
    DownloadStreamingAssetsBundleOver = 3,
    DownloadWebServiceManifest = 4,
    DownloadWebServiceBundle = 5,
    DownloadWebServiceBundleOver = 6,
  };
  // The state's name in the FSM ("DownloadWebServiceBundle").
  static const char* StateName(UpdaterState state);

  struct DownloadFile {
    std::string key;       // the manifest path
    std::string filePath;  // the persistent copy: the data folder combined with key
    std::int64_t size = 0;
  };
  using DownloadFiles = std::vector<DownloadFile>;

  using EventAssetsBundleDownload = std::function<void(int index, const DownloadFiles& bundles, BundleUpdateState state,
                                                       const std::optional<std::string>& error)>;
  using EventAssetsBundleDownloadProgress = std::function<void(int index, const DownloadFiles& bundles, float progress)>;
  using EventAssetsBundlePredownload = std::function<void(const DownloadFiles& prebundles)>;
  using EventAssetsBundleUpdateFinish = std::function<void(bool IsSuccess)>;
  using DecompressFinished = std::function<void(bool succeeded, const std::string& error)>;

  static constexpr const char* kManifestPath = "AssetsBundle/Manifest.json";

  // Both are ignored (logged) while an update runs.
  void UpdateBundleFromStreamingAssets(EventAssetsBundleDownload downloadCallback,
                                       EventAssetsBundlePredownload predownloadCallback,
                                       EventAssetsBundleUpdateFinish finishCallback);
  void UpdateBundleFromWebService(std::string webServiceAddress, EventAssetsBundleDownload downloadCallback,
                                  EventAssetsBundlePredownload predownloadCallback,
                                  EventAssetsBundleUpdateFinish finishCallback,
                                  EventAssetsBundleDownloadProgress downloadProgressCallback);
  // Replaces every bundle by its packaged copy at once, without events. Refused (false,
  // logged) while an update runs, or when the packaged manifest cannot be read or checked.
  bool ForceReplaceBundleFromStreamingAssets();

  bool IsUpdating() const { return mIsUpdating; }
  const FSM& Machine() const { return mFsm; }
  const std::string& WebServiceAddress() const { return mWebServiceAddress; }
  const AssetsBundleManifest& SourceManifest() const { return mSourceManifest; }

  // The manifest's GET gives up after this many seconds, and past kMaxManifestBytes.
  float RequestTimeoutSeconds = 30;
  static constexpr std::size_t kMaxManifestBytes = std::size_t{4} << 20;
  // A bundle's GET has no whole-request limit (a large bundle on a slow line still arrives):
  // it fails once it moves fewer than kStallBytesPerSecond over StallSeconds, and past
  // MaxDownloadBytes of its manifest size.
  long StallSeconds = 30;
  static constexpr long kStallBytesPerSecond = 1024;
  // The manifest gives a bundle's size as it is stored; an LZMA-compressed download of content
  // that does not compress is a little larger than that.
  static std::size_t MaxDownloadBytes(std::int64_t manifestSize);
  // A packaged file served through an address must arrive within this many real seconds.
  static constexpr double kStreamingAssetsReadSeconds = 5;

  // The bytes of a packaged file, or none.
  static std::optional<std::string> ReadAllBytesFromStreamingAssets(const std::string& relativePath);
  // Copies a packaged file to the data folder combined with destInPersistent (its folder
  // made when missing); false when it cannot be read or written.
  static bool CopyStreamingAssetsToPersistent(const std::string& srcInStreamingAssets,
                                              const std::string& destInPersistent);
  // The entries whose persistent copy is missing or has another digest, in manifest order;
  // none when there are none. Entries that are no bundle path are left out (logged).
  static std::optional<DownloadFiles> CompareDiff(const AssetsBundleManifest& manifest);
  // Whether every entry may be fetched (the rules above); `error` names the first that may not.
  static bool CheckManifest(const AssetsBundleManifest& manifest, std::string& error);
  // Decompresses an LZMA bundle in place (nothing to do for another file); false (logged)
  // when it fails or would exceed max_length, the file then left as it was.
  static bool DecompressFile(const std::string& filePath, std::uint64_t max_length = UINT64_MAX);
  // The same on a worker; the completion runs on the main thread, at once when the file is not
  // compressed. A worker lost with its poller never completes (see the class comment).
  static std::weak_ptr<void> DecompressFileAsyn(const std::string& filePath, std::uint64_t max_length,
                                                DecompressFinished onFinished);

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  void Begin(const char* how, EventAssetsBundleDownload downloadCallback, EventAssetsBundlePredownload predownloadCallback,
             EventAssetsBundleUpdateFinish finishCallback, EventAssetsBundleDownloadProgress progressCallback);
  void Request(UpdaterState state);
  void Finish(bool success);
  // Ends bundle `index` with an error and the update with false.
  void FailBundle(const std::string& error);
  void Unpacked(bool succeeded, const std::string& error, UpdaterState next);
  void Report(BundleUpdateState state, const std::optional<std::string>& error = std::nullopt);
  // Reads the manifest text; fetches its list or finishes.
  void TakeManifest(const std::string& bytes, const std::string& from, UpdaterState first);
  // unzip, decompression, digest check, then `next` (or a failure).
  void Unpack(UpdaterState next);
  void WatchUnpack();
  // Stops the bundle download, if any, and removes what it streamed.
  void DropDownload();
  void NextBundle(UpdaterState fetch);

  void EnterStreamingManifest();
  void EnterStreamingBundle();
  void EnterWebManifest();
  void PollWebManifest();
  void EnterWebBundle();
  void PollWebBundle();

  FSM mFsm;
  bool mIsUpdating = false;
  int mFileIndex = 0;
  std::optional<DownloadFiles> mFileArray;
  std::string mWebServiceAddress;
  AssetsBundleManifest mSourceManifest;
  EventAssetsBundleDownload onAssetsDownload;
  EventAssetsBundleDownloadProgress onAssetsDownloadProgress;
  EventAssetsBundleUpdateFinish onAssetsUpdateFinish;
  EventAssetsBundlePredownload onAssetsPredownload;
  std::shared_ptr<eng::HttpRequest> www;
  std::string mDownloadTemporary;  // where `www` streams the bundle before it takes its place
  std::shared_ptr<eng::HttpRequest> mManifestRequest;
  // The running decompression: expires without a completion when its poller is lost.
  std::weak_ptr<void> mUnpackWatch;
  bool mUnpacking = false;
  int mSerial = 0;  // counts updates, so a late completion of an ended one is ignored
};
