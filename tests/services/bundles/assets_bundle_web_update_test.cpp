// The update from a web service, against a loopback server: the base address, fetching and
// progress, a GET error that keeps the bundles fetched before, a stalled request, and
// addresses of keys that need encoding.
#include <gtest/gtest.h>

#include "bundle_test_util.h"
#include "engine/platform/http_client.h"
#include "engine/testing/loopback_http_server.h"

namespace {

using namespace bundle_test;

// This key comes first in every manifest that lists both, so its events carry index 0 and those of
// kB carry index 1.
const std::string kA = "AssetsBundle/Model/a.assetbundle";
// The spaces cannot stand in an address as they are, so fetching this key works only if the
// updater encodes it.
const std::string kB = "AssetsBundle/UI/b and c.assetbundle";
const std::string kBytesA = "bundle A from the web";
const std::string kBytesB = std::string(5000, 'w') + "bundle B from the web";

class WebUpdateTest : public BundleTest {
 protected:
  WebUpdateTest() : server(eng::testing::LoopbackHttpServer::Limits{.max_requests = 20, .max_life_seconds = 20}) {}
  ~WebUpdateTest() override {
    // The handlers write to paths, and members are destroyed in reverse order, so paths would go
    // before server. Stopping here ends the serving while both still exist.
    server.Stop();
    // The curl client goes before the server's threads are gone from the test's view.
    rt().GetServices().Install(std::make_unique<eng::HttpClient>());
  }

  // Registers one fixed reply for a key. The bytes move into the handler, which can therefore
  // answer any number of requests. A positive hold delays the reply by that many seconds, and this
  // is how the tests make a request slow or stalled.
  void Serve(const std::string& key, std::string bytes, int status = 200, double hold = 0) {
    server.Get("/" + key, [this, bytes = std::move(bytes), status, hold](const httplib::Request& req, httplib::Response& res) {
      if (hold > 0) server.Hold(hold);
      paths.push_back(req.path);
      res.status = status;
      res.set_content(bytes, "application/octet-stream");
    });
  }
  // Starts an update with the recording listeners of the harness, plus one that keeps each
  // progress report with its bundle index. It returns at once; UntilFinished then drives the
  // update.
  void StartWeb(const std::string& address) {
    Updater().UpdateBundleFromWebService(address, OnDownload(), OnPre(), OnFinish(),
                                         [this](int i, const AssetsBundleUpdater::DownloadFiles&, float p) {
                                           progress.emplace_back(i, p);
                                         });
  }

  eng::testing::LoopbackHttpServer server;
  std::vector<std::string> paths;
  std::vector<std::pair<int, float>> progress;  // index, progress
};

TEST_F(WebUpdateTest, BundlesAreFetchedFromTheBaseAddressWithProgress) {
  // The entry for kB describes the uncompressed bytes although the server sends the LZMA form,
  // because size and hash refer to the bundle as stored.
  Serve(AssetsBundleUpdater::kManifestPath, Manifest({Entry(kA, kBytesA), Entry(kB, kBytesB)}));
  Serve(kA, kBytesA);
  Serve(kB, Lzma(kBytesB), 200, 0.3);  // held, so its progress is reported while it runs
  server.Start();
  StartWeb(server.Url(""));  // "http://127.0.0.1:<port>": the '/' is added
  EXPECT_EQ(Updater().WebServiceAddress(), server.Url("/"));
  ASSERT_TRUE(UntilFinished());
  // Bundle 0 is served plain and still reports "unzip", so that event does not show that the reply
  // was compressed.
  EXPECT_EQ(calls.Joined(), "pre 2 begin 0 unzip 0 end 0 begin 1 unzip 1 end 1 finish true");
  EXPECT_EQ(Persisted(kA), kBytesA);
  EXPECT_EQ(Persisted(kB), kBytesB);
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back().first, 1);  // the held bundle
  // Progress may not fall while bundle 1 is fetched. Reports for bundle 0 are checked for their
  // range only, since each bundle counts from its own start.
  float last = 0;
  for (const auto& [i, p] : progress) {
    EXPECT_TRUE(p >= 0 && p <= 1) << p;
    if (i != 1) continue;
    EXPECT_GE(p, last);
    last = p;
  }
  // The space of the key went out encoded; the server saw the path it names.
  ASSERT_EQ(paths.size(), 3u);
  // Requests run one after another: the manifest, then kA, then kB, so the encoded key is at index
  // 2.
  EXPECT_EQ(paths[2], "/" + kB);
}

TEST_F(WebUpdateTest, AGetErrorEndsTheBundleAndTheUpdateAndKeepsEarlierBundles) {
  Serve(AssetsBundleUpdater::kManifestPath, Manifest({Entry(kA, kBytesA), Entry(kB, kBytesB)}));
  Serve(kA, kBytesA);
  Serve(kB, "gone", 404);
  server.Start();
  StartWeb(server.Url("/"));
  ASSERT_TRUE(UntilFinished());
  // The failed bundle skips "unzip" and puts its error into the "end" event. The failure of one
  // bundle makes the whole update finish with false.
  EXPECT_EQ(calls.Joined(), "pre 2 begin 0 unzip 0 end 0 begin 1 end 1: HTTP error 404 finish false");
  EXPECT_EQ(Persisted(kA), kBytesA);
  EXPECT_FALSE(fs::exists(Data() / kB));
  EXPECT_FALSE(Updater().IsUpdating());
}

TEST_F(WebUpdateTest, AStalledOrMissingManifestFinishesFalse) {
  // The manifest is held for 3 s against a request timeout of 0.3 s, so the client gives up long
  // before the reply is sent.
  Serve(AssetsBundleUpdater::kManifestPath, Manifest({Entry(kA, kBytesA)}), 200, 3);
  server.Start();
  Updater().RequestTimeoutSeconds = 0.3f;
  StartWeb(server.Url("/"));
  ASSERT_TRUE(UntilFinished());
  // There is no "pre" event, because the list of bundles is known only once a manifest has been
  // read.
  EXPECT_EQ(calls.Joined(), "finish false");
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "cannot be fetched"));

  calls.Clear();
  // Without this reset UntilFinished would return at once on the flag of the first run. The same
  // updater is used again, which also shows that a failed update does not block the next.
  finished = false;
  StartWeb(server.Url("/nothing-here"));
  ASSERT_TRUE(UntilFinished());
  EXPECT_EQ(calls.Joined(), "finish false");
}

TEST_F(WebUpdateTest, AStalledBundleEndsWithAnErrorAndFinishesFalse) {
  Serve(AssetsBundleUpdater::kManifestPath, Manifest({Entry(kA, kBytesA)}));
  Serve(kA, kBytesA, 200, 3);
  server.Start();
  // One second without data is shorter than the 3 s hold, so the bundle counts as stalled. The
  // manifest is answered without delay and is not affected.
  Updater().StallSeconds = 1;
  StartWeb(server.Url("/"));
  ASSERT_TRUE(UntilFinished());
  // The four entries are "pre 1", "begin 0", the "end 0" with its error, and "finish false". Only
  // the start of the error is compared, as its wording is left open.
  ASSERT_EQ(calls.Entries().size(), 4u) << calls.Joined();
  EXPECT_TRUE(calls.Entries()[2].starts_with("end 0: ")) << calls.Entries()[2];
  EXPECT_EQ(calls.Entries()[3], "finish false");
}

// Every file below the data folder, by its path there.
std::vector<std::string> DataFiles(const fs::path& data) {
  std::vector<std::string> found;
  // The order is that of the directory iterator, which is unspecified, so comparing the result
  // with a list is sound for no more than one file. Folders are left out, so empty ones made for a
  // key do not count.
  for (const auto& entry : fs::recursive_directory_iterator(data))
    if (entry.is_regular_file()) found.push_back(fs::relative(entry.path(), data).string());
  return found;
}

TEST_F(WebUpdateTest, RepliesPastTheirSizeAreCutAsTheyArriveAndLeaveNothingBehind) {
  // A bundle reply far past its manifest entry, and a manifest past the manifest cap.
  const std::size_t cap = AssetsBundleUpdater::MaxDownloadBytes(static_cast<std::int64_t>(kBytesA.size()));
  Serve(AssetsBundleUpdater::kManifestPath, Manifest({Entry(kA, kBytesA)}));
  // 8 MiB against an entry of 21 bytes. The cap comes from the size in the manifest, not from what
  // the server sends.
  Serve(kA, std::string(8 << 20, 'x'));
  // Leading spaces are valid JSON, so this text would parse as an empty list if it were read
  // whole. Its size is the only reason to refuse it.
  Serve("big/" + std::string(AssetsBundleUpdater::kManifestPath),
        std::string(AssetsBundleUpdater::kMaxManifestBytes + 1, ' ') + Manifest({}));
  server.Start();
  StartWeb(server.Url("/"));
  ASSERT_TRUE(UntilFinished());
  EXPECT_EQ(calls.Joined(), "pre 1 begin 0 end 0: reply larger than " + std::to_string(cap) + " bytes finish false");
  EXPECT_EQ(DataFiles(Data()), std::vector<std::string>{}) << "neither the bundle nor its temporary file";

  calls.Clear();
  finished = false;
  StartWeb(server.Url("/big/"));
  ASSERT_TRUE(UntilFinished());
  EXPECT_EQ(calls.Joined(), "finish false");
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error,
                             "reply larger than " + std::to_string(AssetsBundleUpdater::kMaxManifestBytes) + " bytes"));
}

TEST_F(WebUpdateTest, ASlowButMovingBundleIsNotCutByTheManifestTimeout) {
  const std::string bytes(4000, 's');
  Serve(AssetsBundleUpdater::kManifestPath, Manifest({Entry(kA, bytes)}));
  server.Get("/" + kA, [this](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("application/octet-stream", [this](size_t sent, httplib::DataSink& sink) {
      // sent is the offset reached so far: 0, 400, up to 3600 give ten pieces, and at 4000 the
      // reply ends. A Hold that returns false ends it early.
      if (sent >= 4000 || !server.Hold(0.1)) {  // 400 bytes every 0.1 s: a second in all
        sink.done();
        return true;
      }
      return sink.write(std::string(400, 's').data(), 400);
    });
  });
  server.Start();
  // The whole reply takes about 1 s, over three times this timeout, while each pause is only 0.1
  // s. The test passes only if the timeout is not applied to the bundle as a whole.
  Updater().RequestTimeoutSeconds = 0.3f;
  StartWeb(server.Url("/"));
  ASSERT_TRUE(UntilFinished());
  EXPECT_EQ(calls.Joined(), "pre 1 begin 0 unzip 0 end 0 finish true");
  EXPECT_EQ(Persisted(kA), bytes);
  EXPECT_EQ(DataFiles(Data()), std::vector<std::string>{kA});
}

}  // namespace
