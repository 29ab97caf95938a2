/*
 * Runs a bundle update as a chain of FSM states stepped from OnFrame: a manifest state, then for
 * each differing entry a fetch state and an Over state that moves mFileIndex on. The packaged and
 * the web path differ in how bytes arrive and share TakeManifest, Unpack, Unpacked and NextBundle.
 * mFileArray and mFileIndex say which bundle is current, while mSerial and mUnpacking tie a
 * decompression's completion to the update that began it. Every end goes through Finish, which
 * clears the running state before it calls the finish listener.
 * ForceReplaceBundleFromStreamingAssets works outside the FSM, in a single call.
 */
#include "services/bundles/assets_bundle_updater.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/files.h"
#include "engine/platform/http_client.h"
#include "engine/platform/http_frame_pump.h"
#include "services/bundles/assets_bundle_path_setting.h"
#include "services/bundles/bundle_paths.h"
#include "services/crypto/crypt_utils.h"

namespace {

const std::string kLog = "AssetsBundleUpdater: ";

std::string StripBom(std::string text) {
  // The UTF-8 byte order mark is three bytes long; without it the manifest text starts at its
  // first JSON character.
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  return text;
}

}  // namespace

const char* AssetsBundleUpdater::StateName(UpdaterState state) {
  switch (state) {
    case UpdaterState::None: return FSM::kNone;
    case UpdaterState::DownloadStreamingAssetsManifest: return "DownloadStreamingAssetsManifest";
    case UpdaterState::DownloadStreamingAssetsBundle: return "DownloadStreamingAssetsBundle";
    case UpdaterState::DownloadStreamingAssetsBundleOver: return "DownloadStreamingAssetsBundleOver";
    case UpdaterState::DownloadWebServiceManifest: return "DownloadWebServiceManifest";
    case UpdaterState::DownloadWebServiceBundle: return "DownloadWebServiceBundle";
    case UpdaterState::DownloadWebServiceBundleOver: return "DownloadWebServiceBundleOver";
  }
  return FSM::kNone;
}

void AssetsBundleUpdater::OnCreate() {
  using Step = std::function<void()>;
  // Wraps steps without arguments as FSM listeners. An empty update step registers nothing, since
  // calling an empty std::function would throw.
  auto add = [this](UpdaterState s, Step enter, Step update) {
    auto state = std::make_unique<FSM::State>();
    state->OnEnter.Add([enter](FSM::State&) { enter(); });
    if (update) state->OnUpdate.Add([update](FSM::State&) { update(); });
    mFsm.Add(StateName(s), std::move(state));
  };
  add(UpdaterState::DownloadStreamingAssetsManifest, [this] { EnterStreamingManifest(); }, {});
  add(UpdaterState::DownloadStreamingAssetsBundle, [this] { EnterStreamingBundle(); }, [this] { WatchUnpack(); });
  // The Over states lie between two bundles, so the fetch state is left and entered anew for each
  // bundle and its enter step runs again.
  add(UpdaterState::DownloadStreamingAssetsBundleOver,
      [this] { NextBundle(UpdaterState::DownloadStreamingAssetsBundle); }, {});
  add(UpdaterState::DownloadWebServiceManifest, [this] { EnterWebManifest(); }, [this] { PollWebManifest(); });
  add(UpdaterState::DownloadWebServiceBundle, [this] { EnterWebBundle(); }, [this] { PollWebBundle(); });
  add(UpdaterState::DownloadWebServiceBundleOver, [this] { NextBundle(UpdaterState::DownloadWebServiceBundle); }, {});
}

void AssetsBundleUpdater::OnFrame() {
  try {
    mFsm.Update(GetRuntime().GetClock().DeltaTime());
  } catch (const std::exception& e) {
    // A listener or step that throws must not leave the update running for ever.
    eng::LogError(kLog + "the update failed: " + e.what());
    // The throw may have come from the finish listener itself, which Finish calls last, with
    // mIsUpdating already false; the test keeps that listener from being called twice.
    if (mIsUpdating) Finish(false);
  }
}

void AssetsBundleUpdater::UpdateBundleFromStreamingAssets(EventAssetsBundleDownload downloadCallback,
                                                          EventAssetsBundlePredownload predownloadCallback,
                                                          EventAssetsBundleUpdateFinish finishCallback) {
  if (mIsUpdating) {
    eng::LogWarning(kLog + "an update is running; the update from the packaged bundles is ignored");
    return;
  }
  Begin(StateName(UpdaterState::DownloadStreamingAssetsManifest), std::move(downloadCallback),
        std::move(predownloadCallback), std::move(finishCallback), {});
}

void AssetsBundleUpdater::UpdateBundleFromWebService(std::string webServiceAddress,
                                                     EventAssetsBundleDownload downloadCallback,
                                                     EventAssetsBundlePredownload predownloadCallback,
                                                     EventAssetsBundleUpdateFinish finishCallback,
                                                     EventAssetsBundleDownloadProgress downloadProgressCallback) {
  if (mIsUpdating) {
    eng::LogWarning(kLog + "an update is running; the update from " + webServiceAddress + " is ignored");
    return;
  }
  // The manifest path and the keys are appended directly, so the address must end in a separator:
  // one ending in "res" becomes "res/", and the manifest is then asked for at
  // "res/AssetsBundle/Manifest.json".
  if (!webServiceAddress.ends_with('/') && !webServiceAddress.ends_with('\\')) webServiceAddress += '/';
  mWebServiceAddress = std::move(webServiceAddress);
  Begin(StateName(UpdaterState::DownloadWebServiceManifest), std::move(downloadCallback),
        std::move(predownloadCallback), std::move(finishCallback), std::move(downloadProgressCallback));
}

void AssetsBundleUpdater::Begin(const char* first, EventAssetsBundleDownload downloadCallback,
                                EventAssetsBundlePredownload predownloadCallback,
                                EventAssetsBundleUpdateFinish finishCallback,
                                EventAssetsBundleDownloadProgress progressCallback) {
  // The listeners are stored before anything can fail, so that a failure below reaches the finish
  // listener of this update and not that of the one before. That listener can therefore run before
  // the starting call returns.
  onAssetsDownload = std::move(downloadCallback);
  onAssetsPredownload = std::move(predownloadCallback);
  onAssetsUpdateFinish = std::move(finishCallback);
  onAssetsDownloadProgress = std::move(progressCallback);
  mFileArray.reset();
  mFileIndex = 0;
  // A decompression of an earlier update carries the old number, and its completion is dropped in
  // Unpack.
  ++mSerial;
  mIsUpdating = true;
  if (!AssetsBundlePathSetting::EnsureAllPath()) {
    eng::LogError(kLog + "the bundle folders cannot be made");
    Finish(false);
    return;
  }
  mFsm.SetNextState(first);
}

void AssetsBundleUpdater::Request(UpdaterState state) { mFsm.SetNextState(StateName(state)); }

// The order matters: the flags, the download and the FSM are settled before the listener runs, so
// the listener may start another update from inside its call. Its first state is then requested
// after None and is not overwritten by it.
void AssetsBundleUpdater::Finish(bool success) {
  mIsUpdating = false;
  mUnpacking = false;
  DropDownload();
  mManifestRequest.reset();
  Request(UpdaterState::None);
  // Called through a copy, because a listener that starts a new update replaces
  // onAssetsUpdateFinish while it is still running.
  if (EventAssetsBundleUpdateFinish finish = onAssetsUpdateFinish) finish(success);
}

void AssetsBundleUpdater::Report(BundleUpdateState state, const std::optional<std::string>& error) {
  if (onAssetsDownload && mFileArray) onAssetsDownload(mFileIndex, *mFileArray, state, error);
}

void AssetsBundleUpdater::FailBundle(const std::string& error) {
  eng::LogError(kLog + error);
  // Everything told below is copied first: the download listener runs when the update has already
  // ended and may start a new one, which resets mFileArray and replaces the stored listeners. The
  // old finish listener still gets its false.
  const int index = mFileIndex;
  const DownloadFiles files = mFileArray ? *mFileArray : DownloadFiles{};
  const EventAssetsBundleDownload download = onAssetsDownload;
  const EventAssetsBundleUpdateFinish finish = onAssetsUpdateFinish;
  onAssetsUpdateFinish = nullptr;  // told below, after the bundle's end
  Finish(false);
  if (download) download(index, files, BundleUpdateState::end, error);
  if (finish) finish(false);
}

void AssetsBundleUpdater::TakeManifest(const std::string& bytes, const std::string& from, UpdaterState first) {
  try {
    mSourceManifest.Serialize(StripBom(bytes));
  } catch (const std::exception& e) {
    eng::LogError(kLog + from + " cannot be read: " + e.what());
    Finish(false);
    return;
  }
  std::string error;
  // Checked before CompareDiff, which merely leaves out entries that are no bundle path; here one
  // such entry fails the whole update before anything is fetched.
  if (!CheckManifest(mSourceManifest, error)) {
    eng::LogError(kLog + from + " is refused: " + error);
    Finish(false);
    return;
  }
  mFileArray = CompareDiff(mSourceManifest);
  // No list means that every persistent copy already matches, so the update succeeds without a
  // predownload event.
  if (!mFileArray) {
    Finish(true);
    return;
  }
  if (onAssetsPredownload) onAssetsPredownload(*mFileArray);
  mFileIndex = 0;
  Request(first);
}

void AssetsBundleUpdater::NextBundle(UpdaterState fetch) {
  // With three bundles the index goes from 0 to 1 and 2, which are fetched, and then to 3, which
  // equals the size and finishes the update with true.
  mFileIndex += 1;
  if (mFileArray && mFileIndex < static_cast<int>(mFileArray->size()))
    Request(fetch);
  else
    Finish(true);
}

void AssetsBundleUpdater::Unpack(UpdaterState next) {
  // A copy, because an uncompressed file completes inside the DecompressFileAsyn call, and the
  // listeners told from there may start a new update that resets mFileArray.
  const DownloadFile file = (*mFileArray)[mFileIndex];
  const int serial = mSerial;
  eng::Ref<AssetsBundleUpdater> self(this);
  // Set before the call, since the completion tests it and may run before DecompressFileAsyn
  // returns.
  mUnpacking = true;
  mUnpackWatch = DecompressFileAsyn(file.filePath, static_cast<std::uint64_t>(file.size),
                                    [self, serial, next](bool succeeded, const std::string& error) {
                                      AssetsBundleUpdater* updater = self.Get();
                                      // Ignored when the component is gone, when a newer update
                                      // runs, or when this one has ended or its decompression was
                                      // already given up as lost.
                                      if (!updater || updater->mSerial != serial || !updater->mUnpacking) return;
                                      updater->mUnpacking = false;
                                      // The completion may run outside OnFrame, whose catch would
                                      // then not see a throw from the checks or the listeners.
                                      try {
                                        updater->Unpacked(succeeded, error, next);
                                      } catch (const std::exception& e) {
                                        eng::LogError(kLog + "the update failed: " + e.what());
                                        if (updater->mIsUpdating) updater->Finish(false);
                                      }
                                    });
}

void AssetsBundleUpdater::Unpacked(bool succeeded, const std::string& error, UpdaterState next) {
  const DownloadFile& file = (*mFileArray)[mFileIndex];
  eng::Files files;
  // The file is deleted before FailBundle, because file refers into mFileArray and a listener
  // called by FailBundle may reset that list.
  auto refuse = [&](const std::string& why) {
    files.Delete(file.filePath);  // never leave a bundle that is not the manifest's
    FailBundle(why);
  };
  if (!succeeded) return refuse("the bundle " + file.key + " cannot be decompressed: " + error);
  const std::optional<std::uintmax_t> size = files.Size(file.filePath);
  if (!size) return refuse("the bundle " + file.key + " is missing after its copy");
  // Only a larger file is refused by its size: with 1000 in the manifest, 1001 bytes end here,
  // while 900 bytes go on to the digest check, which refuses them unless the digest matches.
  if (*size > static_cast<std::uintmax_t>(file.size))
    return refuse("the bundle " + file.key + " has " + std::to_string(*size) + " bytes, more than the manifest's " +
                  std::to_string(file.size));
  const AssetsBundleManifest::BundleInfo* info = mSourceManifest.Find(file.key);
  const std::string digest = CryptUtils::Md5FromFile(file.filePath);
  // The digests are compared as text, so the letter case of the manifest's hash counts.
  if (!info || digest != info->hash)
    return refuse("the bundle " + file.key + " has the digest " + digest + ", not the manifest's " +
                  (info ? info->hash : std::string("(none)")));
  Report(BundleUpdateState::end);
  Request(next);
}

void AssetsBundleUpdater::WatchUnpack() {
  // A completion clears mUnpacking before anything else, so an expired watch with the flag still
  // set means that the worker went away without completing. Without this test the update would
  // wait in its fetch state for ever.
  if (!mUnpacking || !mUnpackWatch.expired()) return;
  mUnpacking = false;
  FailBundle("the decompression of " + (*mFileArray)[mFileIndex].key +
             " was lost before it finished (its worker's poller went with its scene)");
}

// --- the packaged bundles ---

void AssetsBundleUpdater::EnterStreamingManifest() {
  // The read is over when the call returns, so this state needs no polling step, unlike the web
  // manifest's.
  const std::optional<std::string> bytes = ReadAllBytesFromStreamingAssets(kManifestPath);
  if (!bytes) {
    eng::LogError(kLog + "the packaged manifest " + kManifestPath + " cannot be read");
    Finish(false);
    return;
  }
  TakeManifest(*bytes, std::string("the packaged manifest ") + kManifestPath,
               UpdaterState::DownloadStreamingAssetsBundle);
}

void AssetsBundleUpdater::EnterStreamingBundle() {
  const DownloadFile file = (*mFileArray)[mFileIndex];
  // The outdated copy goes first, so a failed copy leaves the bundle missing rather than old, and
  // the next CompareDiff lists it again.
  eng::Files().Delete(file.filePath);
  Report(BundleUpdateState::begin);
  // A bundle that cannot be copied does not fail the update: its step ends with an error, the next
  // bundle follows, and the finish listener can still get true. A failed web download, by
  // contrast, ends the update.
  if (!CopyStreamingAssetsToPersistent(file.key, file.key)) {
    Report(BundleUpdateState::end, "拷贝StreamingAssets中的" + file.filePath + "错误!");
    Request(UpdaterState::DownloadStreamingAssetsBundleOver);
    return;
  }
  Report(BundleUpdateState::unzip);
  Unpack(UpdaterState::DownloadStreamingAssetsBundleOver);
}

// --- the web service ---

namespace {

eng::HttpClient& Client(eng::Runtime& rt) {
  // Send and Cancel in this file both reach the client through here, so the frame pump service has
  // been asked for before either is used.
  rt.Service<eng::HttpFramePump>();
  return rt.Service<eng::HttpClient>();
}

}  // namespace

std::size_t AssetsBundleUpdater::MaxDownloadBytes(std::int64_t manifestSize) {
  const auto size = static_cast<std::size_t>(std::max<std::int64_t>(manifestSize, 0));
  // The margin is a thirty-second of the size plus 64 bytes: 1000 gives 1000 + 31 + 64 = 1095, and
  // a size of 0 or below gives 64.
  return size + size / 32 + 64;  // never 0, which would mean no limit
}

void AssetsBundleUpdater::DropDownload() {
  // The request is cancelled before its reply file is deleted, so that it does not go on writing
  // to a file that is being removed.
  if (www && !www->IsDone()) Client(GetRuntime()).Cancel(www);
  www.reset();
  if (!mDownloadTemporary.empty()) eng::Files().Delete(std::exchange(mDownloadTemporary, {}));
}

void AssetsBundleUpdater::EnterWebManifest() {
  auto request = eng::HttpRequest::Get(mWebServiceAddress + kManifestPath);
  request->SetTimeout(RequestTimeoutSeconds);
  request->SetMaxReplyBytes(kMaxManifestBytes);
  Client(GetRuntime()).Send(request);
  mManifestRequest = std::move(request);
}

void AssetsBundleUpdater::PollWebManifest() {
  if (!mManifestRequest || !mManifestRequest->IsDone()) return;
  // Taken out of the member first, so the reply is handled once and stays alive for its address
  // and bytes while Finish resets the members.
  const std::shared_ptr<eng::HttpRequest> request = std::move(mManifestRequest);
  mManifestRequest.reset();
  if (!request->Succeeded()) {
    eng::LogError(kLog + "the manifest " + request->Url() + " cannot be fetched: " + request->Error());
    Finish(false);
    return;
  }
  TakeManifest(request->ReplyBytes(), "the manifest " + request->Url(), UpdaterState::DownloadWebServiceBundle);
}

void AssetsBundleUpdater::EnterWebBundle() {
  Report(BundleUpdateState::begin);
  // The begin listener has just run; if the update has ended meanwhile, no temporary file is made
  // and no request is sent.
  if (!mIsUpdating) return;
  const DownloadFile& file = (*mFileArray)[mFileIndex];
  // The reply streams to a file beside the bundle's, held to its manifest size: a reply too
  // large is cut as it arrives, never kept whole in memory or on disk.
  eng::Files files;
  const std::filesystem::path folder = std::filesystem::path(file.filePath).parent_path();
  std::optional<std::filesystem::path> temporary;
  // The temporary file lies in the bundle's own folder, so the later rename stays within one file
  // system and moves no bytes.
  if (files.FolderExists(folder) || files.CreateFolder(folder)) temporary = eng::CreateTemporaryBeside(file.filePath);
  if (!temporary) return FailBundle("the bundle " + file.key + " has no temporary file beside " + file.filePath);
  // Remembered before the request exists, so that DropDownload removes the file however the update
  // ends.
  mDownloadTemporary = temporary->string();
  // Only the key is encoded, not the address: a name such as "main menu" is asked for as
  // "main%20menu".
  auto request = eng::HttpRequest::Get(mWebServiceAddress + PercentEncodePath(file.key));
  request->SetLowSpeedLimit(kStallBytesPerSecond, StallSeconds);
  request->SetMaxReplyBytes(MaxDownloadBytes(file.size));
  request->SetReplyFile(*temporary);
  Client(GetRuntime()).Send(request);
  www = std::move(request);
}

void AssetsBundleUpdater::PollWebBundle() {
  // This state has two phases: the download while www is set, then the decompression while
  // mUnpacking is set.
  if (mUnpacking) return WatchUnpack();
  if (!www) return;
  if (!www->IsDone()) {
    if (onAssetsDownloadProgress) onAssetsDownloadProgress(mFileIndex, *mFileArray, www->Progress());
    return;
  }
  const std::shared_ptr<eng::HttpRequest> request = std::move(www);
  www.reset();
  const DownloadFile file = (*mFileArray)[mFileIndex];
  if (!request->Succeeded()) {
    eng::LogError(kLog + "the bundle " + request->Url() + " cannot be fetched");
    // The partial reply file is removed on the way, as Finish calls DropDownload while
    // mDownloadTemporary still names it.
    FailBundle(request->Error());
    return;
  }
  eng::Files files;
  // The old bundle is given up only once the whole reply has arrived; a download that fails
  // earlier leaves it in place.
  files.Delete(file.filePath);
  if (!files.Rename(mDownloadTemporary, file.filePath)) {
    FailBundle("the bundle " + file.key + " cannot be written to " + file.filePath);
    return;
  }
  // The streamed file is now the bundle itself, so DropDownload has nothing left to delete.
  // Unpacked removes the bundle if it fails its checks.
  mDownloadTemporary.clear();
  Report(BundleUpdateState::unzip);
  Unpack(UpdaterState::DownloadWebServiceBundleOver);
}

// --- the full replacement ---

bool AssetsBundleUpdater::ForceReplaceBundleFromStreamingAssets() {
  if (mIsUpdating) {
    eng::LogError(kLog + "an update is running; the full replacement is refused");
    return false;
  }
  // The manifest is read and checked before anything is deleted.
  const std::optional<std::string> bytes = ReadAllBytesFromStreamingAssets(kManifestPath);
  if (!bytes) {
    eng::LogError(kLog + "the packaged manifest " + kManifestPath + " cannot be read; nothing is replaced");
    return false;
  }
  // Read into a local first, so a refused manifest does not replace mSourceManifest.
  AssetsBundleManifest manifest;
  std::string error;
  try {
    manifest.Serialize(StripBom(*bytes));
  } catch (const std::exception& e) {
    error = e.what();
  }
  // A parse failure and a refused entry both end up as text in error, which the next test handles
  // for both.
  if (error.empty()) CheckManifest(manifest, error);
  if (!error.empty()) {
    eng::LogError(kLog + "the packaged manifest is refused: " + error + "; nothing is replaced");
    return false;
  }
  mSourceManifest = manifest;
  const std::string root = AssetsBundlePathSetting::AssetsBundleRootPath();
  eng::Files files;
  // The order of the tests matters: an empty root never reaches DeleteFolder, a missing root
  // counts as deleted, and EnsureAllPath comes last because the deletion took the subfolders too.
  if (root.empty() || (files.FolderExists(root) && !files.DeleteFolder(root)) || !AssetsBundlePathSetting::EnsureAllPath())
    return false;  // logged
  bool all = true;
  for (const auto& [key, info] : manifest.ResHashValues()) {
    if (!CopyStreamingAssetsToPersistent(key, key)) continue;  // a bundle not packaged is left out
    const std::optional<std::string> path = PersistentPathOf(key);
    if (!path) continue;
    // The digest is taken after decompression, because the manifest's hash describes the stored,
    // decompressed file.
    if (!DecompressFile(*path, static_cast<std::uint64_t>(info.size)) || CryptUtils::Md5FromFile(*path) != info.hash) {
      eng::LogError(kLog + "the packaged bundle " + key + " does not match the manifest; it is removed");
      files.Delete(*path);
      // The remaining bundles are still replaced; only the result turns false. A bundle left out
      // above does not change it.
      all = false;
    }
  }
  return all;
}
