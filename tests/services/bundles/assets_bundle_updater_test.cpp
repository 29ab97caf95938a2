// The update from the packaged bundles: nothing to do, fetching what is missing or differs,
// copy failures, checks after the copy, lost workers, a second start, hostile manifests and
// the full replacement.
#include "services/bundles/assets_bundle_updater.h"

#include <gtest/gtest.h>

#include "bundle_test_util.h"

namespace {

using namespace bundle_test;

const std::string kA = "AssetsBundle/Model/a.assetbundle";
const std::string kB = "AssetsBundle/UI/b.assetbundle";
const std::string kBytesA = "bundle A, version 2";
// These are 3008 bytes, nearly all the same letter, so they compress well. The tests that need a
// decompression worker use them.
const std::string kBytesB = std::string(3000, 'b') + "bundle B";

using UpdaterTest = BundleTest;

TEST_F(UpdaterTest, EverythingMatchingFinishesTrueInTheFirstFrameWithNoEvents) {
  PackageManifest({Entry(kA, kBytesA), Entry(kB, kBytesB)});
  Persist(kA, kBytesA);
  Persist(kB, kBytesB);
  StartPackaged();
  // The update is marked as running before any frame, while its result arrives in the first one.
  EXPECT_TRUE(Updater().IsUpdating());
  Frames(1);
  EXPECT_EQ(calls.Joined(), "finish true");
  EXPECT_FALSE(Updater().IsUpdating());
  // The folder is made although no scene bundle is listed and nothing had to be fetched.
  EXPECT_TRUE(fs::is_directory(Data() / "AssetsBundle/Scene"));
}

TEST_F(UpdaterTest, MismatchedAndMissingBundlesAreFetchedAndDecompressed) {
  PackageManifest({Entry(kA, kBytesA), Entry(kB, kBytesB)});
  Package(kA, kBytesA);
  Package(kB, Lzma(kBytesB));  // compressed: its end comes when the worker has ended
  // The old text is exactly as long as kBytesA, 19 bytes, so its size cannot give it away and the
  // digest has to.
  Persist(kA, "bundle A, version 1");
  StartPackaged();
  ASSERT_TRUE(UntilFinished());
  // The number after "pre" is the count of bundles to fetch, the others are the index in that
  // list. A is not compressed and still reports its unzip step, so listeners see the same sequence
  // for both kinds.
  EXPECT_EQ(calls.Joined(), "pre 2 begin 0 unzip 0 end 0 begin 1 unzip 1 end 1 finish true");
  EXPECT_EQ(Persisted(kA), kBytesA);
  EXPECT_EQ(Persisted(kB), kBytesB);
  EXPECT_FALSE(fs::exists(Data() / (kB + "_temp_uncompress")));
}

TEST_F(UpdaterTest, ACopyFailureIsReportedAndTheUpdateGoesOn) {
  PackageManifest({Entry(kA, kBytesA), Entry(kB, kBytesB)});
  Package(kB, kBytesB);  // A is not packaged
  StartPackaged();
  ASSERT_TRUE(UntilFinished());
  const std::string path = (Data() / kA).string();
  // A gets an end with an error and no unzip, and the result is still true. A bundle that cannot
  // be copied is passed over, whereas one that fails its check stops the update, as the next test
  // shows.
  EXPECT_EQ(calls.Joined(), "pre 2 begin 0 end 0: 拷贝StreamingAssets中的" + path + "错误! begin 1 unzip 1 end 1 finish true");
}

// What is fetched must be what the manifest describes; a bad one is removed, and the update
// stops with false.
TEST(Updater, ABundleThatDoesNotMatchTheManifestEndsWithAnErrorAndFinishesFalse) {
  struct Case {
    const char* name;
    std::string stored;    // what the manifest describes
    std::string packaged;  // what is packaged
    const char* error;
  };
  eng::testing::TempFolder scratch;
  // The stream itself is sound, but it unpacks to 3039 bytes where the manifest entry for kBytesB
  // allows 3008.
  const std::string stated_too_long = Compressed(scratch.Path(), kBytesB + "and more than the manifest says");
  // Each case is built to get as far as one check. "bundle A, version 3" has the right 19 bytes
  // and fails on its digest, the added "!" makes 20 bytes against 19, and the last stream is cut
  // off after 20 bytes.
  const std::vector<Case> cases = {
      {"another digest", kBytesA, "bundle A, version 3", "has the digest"},
      {"longer than its size", kBytesA, kBytesA + "!", "more than the manifest's"},
      {"a header length past the manifest size", kBytesB, stated_too_long, "cannot be decompressed"},
      {"a corrupt stream", kBytesA, Compressed(scratch.Path(), kBytesA).substr(0, 20), "cannot be decompressed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A harness of its own gives each case empty folders and an empty list of calls.
    BundleHarness t;
    t.PackageManifest({BundleHarness::Entry(kA, c.stored)});
    t.Package(kA, c.packaged);
    t.StartPackaged();
    ASSERT_TRUE(t.UntilFinished());
    const std::vector<std::string> events = t.calls.Entries();
    // The count is asserted because the lines below index up to 4: pre, begin, unzip, end with the
    // error, finish.
    ASSERT_EQ(events.size(), 5u) << t.calls.Joined();
    EXPECT_EQ(events[1], "begin 0");
    EXPECT_EQ(events[2], "unzip 0");
    EXPECT_TRUE(events[3].starts_with("end 0: ") && events[3].find(c.error) != std::string::npos) << events[3];
    EXPECT_EQ(events[4], "finish false");
    // The rejected file must not stay behind, where it could be loaded as a bundle.
    EXPECT_FALSE(fs::exists(t.Data() / kA));
    EXPECT_FALSE(t.Updater().IsUpdating());
  }
}

TEST(Updater, AnUnreadablePackagedManifestFinishesFalse) {
  // The null pointer means that no manifest is packaged. Its cast is needed, since a braced list
  // must have one element type and a bare nullptr would not match the texts. The others are broken
  // JSON, an object in place of the array, and an entry lacking size and hash.
  for (const char* text : {static_cast<const char*>(nullptr), "{not json", "{\"path\": 1}", "[{\"path\": \"x\"}]"}) {
    BundleHarness t;
    if (text) t.Package(AssetsBundleUpdater::kManifestPath, text);
    t.StartPackaged();
    t.Frames(1);
    EXPECT_EQ(t.calls.Joined(), "finish false") << (text ? text : "(missing)");
    EXPECT_FALSE(t.Updater().IsUpdating());
  }
}

TEST(Updater, HostileManifestsWriteNothingAndFinishFalse) {
  const std::vector<std::string> keys = {
      "../x",
      "/etc/x",
      "AssetsBundle/Model/../../x.assetbundle",
      "AssetsBundle/Model/..assetbundle",
      "AssetsBundle/Other/x.assetbundle",
      "AssetsBundle/Model/a\\\\b.assetbundle",
      "AssetsBundle/Model/sub/x.assetbundle",
      "AssetsBundle/Model//x.assetbundle",
      "AssetsBundle/Model/x\\u0001.assetbundle",
      "AssetsBundle/Model/x.txt",
  };
  std::vector<std::string> entries;
  for (const std::string& key : keys)
    entries.push_back("{\"path\":\"" + key + "\",\"size\":\"5\",\"hash\":\"" + eng::Md5UpperHex("x") + "\"}");
  // This entry and the next use kA, a path other tests fetch without trouble, so the path is not
  // at fault. The sizes are 10 GiB and a negative number.
  entries.push_back("{\"path\":\"" + kA + "\",\"size\":\"10737418240\",\"hash\":\"00\"}");
  entries.push_back("{\"path\":\"" + kA + "\",\"size\":\"-1\",\"hash\":\"00\"}");
  for (const std::string& entry : entries) {
    SCOPED_TRACE(entry);
    BundleHarness t;
    // A good entry comes first and its bundle is packaged. That B is not written either shows that
    // the whole manifest is checked before the first copy, and one bad entry refuses all of it.
    t.Package(AssetsBundleUpdater::kManifestPath, "[" + BundleHarness::Entry(kB, kBytesB) + "," + entry + "]");
    t.Package(kB, kBytesB);
    t.Package("x", "x");
    // Taken after the packaging, so that a difference later can only come from the update.
    const std::set<std::string> before = FilesBelow(t.data.Path());
    t.StartPackaged();
    t.Frames(3);
    EXPECT_EQ(t.calls.Joined(), "finish false");
    EXPECT_EQ(FilesBelow(t.data.Path()), before);
    EXPECT_TRUE(t.log().Contains(eng::LogLevel::Error, "is refused"));
  }
}

TEST_F(UpdaterTest, ASecondStartWhileRunningIsIgnored) {
  PackageManifest({Entry(kB, kBytesB)});
  // Compressed bytes keep the update busy beyond its first two frames, so the second start below
  // meets a running one.
  Package(kB, Lzma(kBytesB));
  StartPackaged();
  Frames(2);
  bool other = false;
  Updater().UpdateBundleFromStreamingAssets(nullptr, nullptr, [&](bool) { other = true; });
  ASSERT_TRUE(UntilFinished());
  EXPECT_EQ(calls.Joined(), "pre 1 begin 0 unzip 0 end 0 finish true");
  // Further frames give a second update, had it been queued, the time to report to its listener.
  Frames(2);
  EXPECT_FALSE(other);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Warning, "is ignored"));
}

TEST_F(UpdaterTest, ALostDecompressionWorkerFinishesFalse) {
  PackageManifest({Entry(kB, kBytesB)});
  Package(kB, Lzma(kBytesB));
  StartPackaged();
  Frames(2);  // the manifest, then the copy: the poller is made and has not started its worker
  eng::Object* poller = rt().Find("__LZMAThread__");
  ASSERT_NE(poller, nullptr);
  // It must go before the next frame, in which the worker could start. The update then finds its
  // poller gone and has to end by itself, or it would wait for a result that never comes.
  rt().DestroyImmediate(poller);  // as a scene change would
  Frames(1);
  // The lost worker is reported as the end of that bundle, entry 3, and then as the result, entry
  // 4, just like a failed check.
  ASSERT_EQ(calls.Entries().size(), 5u) << calls.Joined();
  EXPECT_TRUE(calls.Entries()[3].find("was lost") != std::string::npos);
  EXPECT_EQ(calls.Entries()[4], "finish false");
  EXPECT_FALSE(Updater().IsUpdating());
}

TEST_F(UpdaterTest, TheFullReplacementCopiesEveryBundleAndRefusesWhileAnUpdateRuns) {
  PackageManifest({Entry(kA, kBytesA), Entry(kB, kBytesB)});
  Package(kA, kBytesA);
  Package(kB, Lzma(kBytesB));
  Persist("AssetsBundle/Model/old.assetbundle", "old");
  // No frames are run here: the copying and decompressing are done when the call returns.
  EXPECT_TRUE(Updater().ForceReplaceBundleFromStreamingAssets());
  EXPECT_EQ(Persisted(kA), kBytesA);
  EXPECT_EQ(Persisted(kB), kBytesB);
  // The old bundle is in no manifest entry. It goes because the replacement empties the folders
  // and does not merely overwrite what is listed.
  EXPECT_FALSE(fs::exists(Data() / "AssetsBundle/Model/old.assetbundle"));
  EXPECT_TRUE(calls.Entries().empty());

  // The change gives the update something to fetch and also shows below that the refused call
  // touched nothing.
  Persist(kA, "changed");
  StartPackaged();
  EXPECT_FALSE(Updater().ForceReplaceBundleFromStreamingAssets());
  EXPECT_EQ(Persisted(kA), "changed");
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "the full replacement is refused"));
}

TEST_F(UpdaterTest, TheFullReplacementRemovesAPackagedBundleThatDoesNotMatch) {
  PackageManifest({Entry(kA, kBytesA), Entry(kB, kBytesB)});
  Package(kA, "not what the manifest says");
  Package(kB, kBytesB);
  EXPECT_FALSE(Updater().ForceReplaceBundleFromStreamingAssets());
  EXPECT_FALSE(fs::exists(Data() / kA));
  // One bad bundle makes the result false but does not keep the following ones from being copied.
  EXPECT_EQ(Persisted(kB), kBytesB);
}

TEST_F(UpdaterTest, AnUpdateRunsWithoutListeners) {
  PackageManifest({Entry(kA, kBytesA)});
  Package(kA, kBytesA);
  Updater().UpdateBundleFromStreamingAssets(nullptr, nullptr, nullptr);
  // Without a finish listener there is no call to wait for, so a fixed number of frames is run,
  // enough for one uncompressed bundle.
  Frames(4);
  EXPECT_FALSE(Updater().IsUpdating());
  EXPECT_EQ(Persisted(kA), kBytesA);
}

TEST_F(UpdaterTest, AListenerThatThrowsEndsTheUpdateWithFalse) {
  PackageManifest({Entry(kA, kBytesA)});
  Package(kA, kBytesA);
  // The download listener throws at its first call. The exception must not leave the frame loop:
  // it is logged, the finish listener still hears false, and the running mark is cleared, without
  // which later starts would be ignored.
  Updater().UpdateBundleFromStreamingAssets(
      [](int, const AssetsBundleUpdater::DownloadFiles&, BundleUpdateState, const std::optional<std::string>&) {
        throw std::runtime_error("listener broke");
      },
      nullptr, OnFinish());
  Frames(3);
  EXPECT_EQ(calls.Joined(), "finish false");
  EXPECT_FALSE(Updater().IsUpdating());
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "listener broke"));
}

TEST_F(UpdaterTest, TheFullReplacementDeletesNothingWhenThePackagedManifestIsBad) {
  Package(AssetsBundleUpdater::kManifestPath, "[{\"path\":\"../../x\",\"size\":\"1\",\"hash\":\"\"}]");
  Persist(kA, kBytesA);
  EXPECT_FALSE(Updater().ForceReplaceBundleFromStreamingAssets());
  // The replacement deletes the old bundles, so it has to accept the manifest first. With the
  // order reversed, a bad manifest would leave the user with no bundles at all.
  EXPECT_EQ(Persisted(kA), kBytesA);
}

}  // namespace
