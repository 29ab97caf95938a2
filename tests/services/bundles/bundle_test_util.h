/*
 * Runs AssetsBundleUpdater against folders on disk that a test can fill and read back. Building
 * the harness installs a Files service whose roots lie in one temporary folder, and the updater
 * component is made on first use. A test writes or serves bundles and a manifest, starts an update
 * with the recording listeners, and then steps frames until the finish listener sets the finished
 * flag. The listeners share one recorder, so the order of events can be compared as a single
 * string. The flag and the recorder are not reset between updates; a test that runs two must clear
 * both.
 */
#pragma once
// The fixture of the bundle tests: a data folder and a packaged folder of their own, helpers
// that write bundles, manifests and LZMA copies, and a recorder of the updater's events.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/platform/crypto.h"
#include "engine/platform/files.h"
#include "engine/res/resources.h"
#include "engine/testing/engine_test.h"
#include "engine/testing/temp_folder.h"
#include "engine/wiring/content_assets.h"
#include "services/bundles/assets_bundle_manifest.h"
#include "services/bundles/assets_bundle_updater.h"
#include "services/crypto/crypt_utils.h"
#include "tests/source_tree.h"

namespace bundle_test {

namespace fs = std::filesystem;

// A file that cannot be opened yields an empty string, so the result does not tell a missing file
// from an empty one.
inline std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void Spill(const fs::path& path, std::string_view bytes) {
  fs::create_directories(path.parent_path());
  // The stream is a temporary that closes at the end of this statement, so the bytes can be read
  // as soon as the function returns. An existing file is replaced.
  std::ofstream(path, std::ios::binary) << bytes;
}

// Every file below a folder, relative and sorted.
inline std::set<std::string> FilesBelow(const fs::path& folder) {
  std::set<std::string> out;
  // The generic form uses '/' on every platform, as the bundle keys do.
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) out.insert(e.path().lexically_relative(folder).generic_string());
  return out;
}

// The LZMA-alone form of the bytes.
inline std::string Compressed(const fs::path& scratch, std::string_view bytes) {
  // Both scratch files have fixed names and are overwritten by the next call, which is why the
  // packed bytes are returned as a string and not as a path.
  Spill(scratch / "plain", bytes);
  CryptUtils::CompressFileLZMA((scratch / "plain").string(), (scratch / "packed").string());
  return Slurp(scratch / "packed");
}

class BundleHarness : public eng::testing::EngineHarness {
 public:
  BundleHarness() {
    eng::ConnectContentAssets(rt());
    eng::Resources::Of(rt()).SetRoot(std::string(tiara::source_tree::kFixturesDir) + "/content");
    eng::Folders roots;
    roots.data = data / "data";
    roots.temporary = data / "tmp";
    roots.packaged_assets = (data / "packaged").string();
    // The data folder must exist even when nothing is persisted, because listing a missing folder
    // throws.
    fs::create_directories(roots.data);
    fs::create_directories(data / "packaged");
    rt().GetServices().Install(std::make_unique<eng::Files>(roots));
  }

  fs::path Data() const { return data / "data"; }
  fs::path Packaged() const { return data / "packaged"; }
  void Package(const std::string& key, std::string_view bytes) { Spill(Packaged() / key, bytes); }
  void Persist(const std::string& key, std::string_view bytes) { Spill(Data() / key, bytes); }
  std::string Persisted(const std::string& key) const { return Slurp(Data() / key); }

  // A manifest entry for bytes as stored once decompressed.
  static std::string Entry(const std::string& key, std::string_view stored) {
    // The size is written as a JSON string, such as "21", and the hash is the upper-case MD5 of
    // the uncompressed bytes. The key goes in without escaping, so it must not hold quotes or
    // backslashes.
    return "{\"path\":\"" + key + "\",\"size\":\"" + std::to_string(stored.size()) + "\",\"hash\":\"" +
           eng::Md5UpperHex(stored) + "\"}";
  }
  static std::string Manifest(const std::vector<std::string>& entries) {
    std::string text = "[";
    // A length above 1 means that something already follows the opening bracket, so a comma is
    // due. No entries give "[]", two give "[a,b]".
    for (const std::string& e : entries) text += (text.size() > 1 ? "," : "") + e;
    return text + "]";
  }
  void PackageManifest(const std::vector<std::string>& entries) {
    Package(AssetsBundleUpdater::kManifestPath, Manifest(entries));
  }
  // The scratch folder lies beside the data and packaged folders, so its files do not show up when
  // those are listed.
  std::string Lzma(std::string_view bytes) { return Compressed(data / "scratch", bytes); }

  AssetsBundleUpdater& Updater() {
    // Later calls return the same component, so limits set through Updater() before the start
    // still hold when the update runs, and in later updates of the test.
    if (!updater_) updater_ = rt().CreateObject("updater")->AddComponent<AssetsBundleUpdater>();
    return *updater_;
  }

  // Listeners that record "begin 0", "unzip 0", "end 0", "end 0: <error>", "pre 2", "finish true".
  AssetsBundleUpdater::EventAssetsBundleDownload OnDownload() {
    return [this](int i, const AssetsBundleUpdater::DownloadFiles&, BundleUpdateState s,
                  const std::optional<std::string>& error) {
      // Indexed by the numeric value of the state, so the order here must match BundleUpdateState.
      static const char* names[] = {"begin", "unzip", "end"};
      calls.Add(std::string(names[static_cast<int>(s)]) + " " + std::to_string(i) + (error ? ": " + *error : ""));
    };
  }
  AssetsBundleUpdater::EventAssetsBundlePredownload OnPre() {
    return [this](const AssetsBundleUpdater::DownloadFiles& list) { calls.Add("pre " + std::to_string(list.size())); };
  }
  AssetsBundleUpdater::EventAssetsBundleUpdateFinish OnFinish() {
    return [this](bool ok) {
      calls.Add(std::string("finish ") + (ok ? "true" : "false"));
      // Set after the event is recorded, so the record is complete when UntilFinished sees the
      // flag.
      finished = true;
    };
  }
  void StartPackaged() { Updater().UpdateBundleFromStreamingAssets(OnDownload(), OnPre(), OnFinish()); }

  // Frames until the update finished; decompressions run on real threads, so this waits
  // for real time (at most 10 s).
  bool UntilFinished() {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!finished && std::chrono::steady_clock::now() < give_up) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // False means that the time ran out, so tests assert on this before looking at the events.
    return finished;
  }

  eng::testing::TempFolder data;
  bool finished = false;

 private:
  AssetsBundleUpdater* updater_ = nullptr;
};

class BundleTest : public ::testing::Test, public BundleHarness {};

}  // namespace bundle_test
