// The cross-promotion manager against a loopback server: the loop's cadence, the icon cache,
// the interstitial queue and the switch that keeps it quiet without a host.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/preferences.h"
#include "engine/render/image_codec.h"
#include "engine/render/texture.h"
#include "framework/utils/yx_utils.h"
#include "services/crypto/crypt_utils.h"
#include "services/promote/promote_g.h"
#include "services/promote/report_log.h"
#include "services/promote/yx_utils_promote.h"
#include "tests/services/promote/promote_test_util.h"

namespace {

using namespace MoreGame;
using promote_test::PromoteTest;

// The string is built from a pair of iterators, so the zero bytes inside a PNG stay in the
// response body instead of ending it.
std::string Png(int width) {
  const auto bytes = eng::EncodePng(eng::Image(width, 2));
  return std::string(bytes->begin(), bytes->end());
}

// Cache file names carry the MD5 digest in lower case, so the expected name is lowered before
// comparing. The cast to unsigned char is needed because std::tolower is undefined for negative
// values other than EOF.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

const char* kPicture = R"({"act":1,"data":{"appLink":"L","appName":"G","appId":"com.g","materialType":"pic",)"
                       R"("linkType":"t","appLaunchUrl":"U","videoJumpDelay":1,"isVideoSkip":false,)"
                       R"("materials":{"pic":"P"}}})";

// Services() installs one handler that answers by request path, and the tests steer it through the
// members below. A test then steps frames until the transfers are done and counts the requests the
// server recorded. The server answers off the test's thread, which is why the switches are atomic
// and may be changed between two cycles.
class ManagerTest : public PromoteTest {
 protected:
  // The three services: the entry list answers `entryAct` on the first call, then `entryLater`
  // (without games while `emptyFirst`), interstitials are pictures, reports answer
  // `reportStatus`, pictures are PNGs.
  void Services() {
    SetReply([this](const httplib::Request& r, httplib::Response& response) {
      if (r.path == G::PATH_ICON_ENTRY) {
        // The increment returns the old value, so the first request sees 0 and takes entryAct,
        // while later ones take entryLater.
        const int call = entryCalls++;
        const int act = call == 0 ? entryAct.load() : entryLater.load();
        nlohmann::json reply = {{"act", act}, {"msg", "m"}};
        const nlohmann::json game = {{"markType", "ad"},
                                     {"roundAngle", 12},
                                     {"highIconUrl", server.Url("/img/hi.png")},
                                     {"lowIconUrl", server.Url("/img/lo.png")},
                                     {"appLaunchUrl", "market://g"},
                                     {"appName", "G"}};
        // Only the first answer can be without games; its `act` stays as set. The explicit array()
        // keeps the single game as a list of one, because `appInfo` is a list of games and not a
        // game itself.
        reply["data"]["appInfo"] = call == 0 && emptyFirst ? nlohmann::json::array() : nlohmann::json::array({game});
        response.set_content(reply.dump(), "application/json");
      } else if (r.path == G::PATH_INTERSITIAL) {
        response.set_content(kPicture, "application/json");
      } else if (r.path == G::PATH_REPORT_AD) {
        response.status = reportStatus.load();
        response.set_content(R"({"act":1})", "application/json");
      } else if (r.path.rfind("/img/", 0) == 0 && r.path != "/img/missing.png") {
        // The width of 80 comes back in the icon test, where it shows that the texture was made
        // from this body.
        response.set_content(Png(80), "image/png");
      } else {
        // Besides missing.png, the /vid/ addresses end up here too; that is how the recycling test
        // gets its failed video downloads.
        response.status = 404;
      }
    });
    // The server starts after the handler is in place, so no request can meet the default empty
    // reply.
    Serve();
  }

  // A request is recorded before it is answered, so those that end in 404 or 500 count as well.
  std::size_t Count(const std::string& path) { return RequestsTo(path).size(); }

  std::atomic<int> entryCalls{0}, entryAct{1}, entryLater{1}, reportStatus{200};
  std::atomic<bool> emptyFirst{false};
};

TEST_F(ManagerTest, TheLoopAsksUntilAnsweredKeepsTwoQueuedAndSendsFiveReportsPerCycle) {
  entryAct = 7;  // no answer yet: asked again next cycle
  Services();
  // Seven reports are more than one cycle sends: five go out in the first and the remaining two in
  // the second.
  for (int i = 0; i < 7; ++i)
    PromoteManager::ReportAd("com.g" + std::to_string(i), "show", "", "inner", "inter", "inner", "", "", "", "");
  YxUtils::InitPromote();
  // A second loop would double the requests, and the counts of 1 below would become 2.
  YxUtils::InitPromote();  // no second loop
  Settle();
  EXPECT_EQ(Count(G::PATH_ICON_ENTRY), 1u);
  EXPECT_EQ(Count(G::PATH_INTERSITIAL), 1u);
  EXPECT_EQ(Count(G::PATH_REPORT_AD), 0u) << "reports wait for the 10 s";
  EXPECT_FALSE(Manager()->IsEntryDataReady());

  // This steps 600 frames of 1/60 s. Settle() adds at least 30 quiet frames each time it runs to
  // its end, so the elapsed time is past the first ten-second mark but well short of the second.
  Wait(10.0f);
  Settle();
  EXPECT_EQ(Count(G::PATH_REPORT_AD), 5u);
  EXPECT_EQ(ReportLog::Of().Size(), 2u);
  EXPECT_EQ(Count(G::PATH_ICON_ENTRY), 2u);
  EXPECT_EQ(Count(G::PATH_INTERSITIAL), 2u);
  EXPECT_TRUE(Manager()->IsEntryDataReady());
  // Each of the first two cycles brought one picture, which fills the queue to the two it keeps.
  EXPECT_EQ(Manager()->Interstitials().Count(), 2u);
  // Stored as it stands after the cycle: the two left, as a JSON array of texts.
  const nlohmann::json stored =
      nlohmann::json::parse(prefs().GetString(ReportLog::MORE_GAME_REPORT_EVENT));
  ASSERT_TRUE(stored.is_array());
  ASSERT_EQ(stored.size(), 2u);
  // Reports leave from the front: com.g0 to com.g4 are gone, so com.g5 now comes first. Each
  // element is itself a JSON text, hence the search inside a string.
  EXPECT_NE(stored[0].get<std::string>().find("com.g5"), std::string::npos);

  Wait(10.0f);
  Settle();
  EXPECT_EQ(Count(G::PATH_REPORT_AD), 7u);
  EXPECT_TRUE(ReportLog::Of().Empty());
  EXPECT_EQ(Count(G::PATH_ICON_ENTRY), 2u) << "answered: never asked again";
  EXPECT_EQ(Count(G::PATH_INTERSITIAL), 2u) << "two are queued";

  // The current item does not count: with one taken out, one more is asked for.
  ASSERT_TRUE(Manager()->isInterstitialReady());
  Wait(10.0f);
  Settle();
  EXPECT_EQ(Count(G::PATH_INTERSITIAL), 3u);
}

TEST_F(ManagerTest, AFailedReportStaysAtTheFrontAndIsSentAgain) {
  reportStatus = 500;
  Services();
  PromoteManager::ReportAd("first", "show", "", "inner", "inter", "inner", "", "", "", "");
  PromoteManager::ReportAd("second", "click", "", "inner", "inter", "inner", "", "", "", "");
  // The sending routine is run directly and InitPromote() is not called, so no loop of its own
  // sends reports in between and the counts are exact.
  Run(ReportLog::Of().SendSome("tiara.desktop"));
  // The 500 for the first report does not end the round: the second is still sent, and both stay
  // stored in their old order. The next round therefore repeats them as requests 3 and 4, which
  // are sent[2] and sent[3].
  EXPECT_EQ(Count(G::PATH_REPORT_AD), 2u);
  ASSERT_EQ(ReportLog::Of().Size(), 2u);
  EXPECT_NE(ReportLog::Of().All()[0].find("first"), std::string::npos);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, server.Url(G::PATH_REPORT_AD) + "  \n< 500"));
  reportStatus = 200;
  Run(ReportLog::Of().SendSome("tiara.desktop"));
  EXPECT_TRUE(ReportLog::Of().Empty());
  const auto sent = RequestsTo(G::PATH_REPORT_AD);
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_NE(sent[2].body.find("first"), std::string::npos);
  EXPECT_NE(sent[3].body.find("second"), std::string::npos);
}

TEST_F(ManagerTest, AnEntryListWithoutGamesIsAskedForAgain) {
  emptyFirst = true;
  Services();
  YxUtils::InitPromote();
  Settle();
  // The answer had act 1, but an empty game list does not finish the fetch, so the next cycle asks
  // once more.
  EXPECT_FALSE(Manager()->isMoreGameEntryDataFetchFinished());
  Wait(10.0f);
  Settle();
  EXPECT_EQ(Count(G::PATH_ICON_ENTRY), 2u);
  EXPECT_TRUE(Manager()->IsEntryDataReady());
  // The list holds a single game, so the random choice has one outcome. Passing true selects the
  // address from lowIconUrl.
  const DisplayModel icon = Manager()->GetRandomIcon(true);
  EXPECT_EQ(icon.link, "market://g");
  EXPECT_EQ(icon.iconUrl, server.Url("/img/lo.png"));
  EXPECT_EQ(icon.markType, "ad");
  EXPECT_EQ(icon.roundAngle, 12);
}

TEST_F(ManagerTest, EntryActZeroStopsAskingAndTheIconFallsBack) {
  entryAct = 0;
  Services();
  std::vector<bool> told;
  YxUtils::InitPromote();
  Manager()->OnMoreGameEntryDataFinished = [&](bool ok) { told.push_back(ok); };
  Settle();
  // Another cycle has to pass, or a count of 1 would say nothing about whether asking has stopped.
  Wait(10.0f);
  Settle();
  EXPECT_EQ(Count(G::PATH_ICON_ENTRY), 1u);
  // Act 0 is a final answer without data: the fetch is finished, yet the entry data is not ready.
  // The reply still carried a game, so it is the act that keeps the icon from being used or
  // fetched.
  EXPECT_TRUE(Manager()->isMoreGameEntryDataFetchFinished());
  EXPECT_FALSE(Manager()->IsEntryDataReady());
  const DisplayModel icon = Manager()->GetRandomIcon(true);
  EXPECT_TRUE(icon.link.empty()) << "no entry: the default stands in";
  EXPECT_EQ(Count("/img/lo.png"), 0u);
}

TEST_F(ManagerTest, IconsAreCachedByDigestReusedForADayAndFetchedAgainWhenStale) {
  Services();
  YxUtils::InitPromote();
  // This waits for the low icon alone; the Settle() after it lets the high icon finish too, so
  // both counts below are final.
  ASSERT_TRUE(FramesUntil([&] { return Manager()->Icons().Find(server.Url("/img/lo.png")) != nullptr; }));
  Settle();
  const std::string lo = server.Url("/img/lo.png");
  const std::string* cached = Manager()->Icons().Find(lo);
  ASSERT_NE(cached, nullptr);
  // The digest is taken over the whole address, and the file lies directly in more_game under the
  // data folder.
  EXPECT_EQ(*cached, (data.Path() / "more_game").string() + "/" + Lower(CryptUtils::Md5(lo)) + ".png");
  EXPECT_TRUE(files->Exists(*cached));
  EXPECT_EQ(Count("/img/lo.png"), 1u);
  EXPECT_EQ(Count("/img/hi.png"), 1u);

  // Within the day: from the file, the same texture each time, nothing fetched.
  eng::Texture2D* first = Manager()->GetTexture(lo);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Width(), 80);
  EXPECT_EQ(Manager()->GetTexture(lo), first);
  // The count is taken after the texture has been loaded once, so the 20 refreshes are measured
  // against a loaded cache.
  const std::size_t live = rt().Store().LiveCount();
  for (int i = 0; i < 20; ++i) Manager()->GetRandomIcon();
  EXPECT_EQ(rt().Store().LiveCount(), live) << "refreshing the icon leaves no texture behind";
  Settle();
  EXPECT_EQ(Count("/img/lo.png"), 1u);

  // Stale: none, and one download however often it is asked.
  files->SetLastWriteTime(*cached, clock().Now() - std::chrono::hours(25));
  EXPECT_EQ(Manager()->GetTexture(lo), nullptr);
  // No frame runs between the two calls, so the second finds the download still under way and
  // starts none. The total goes from 1 to 2, not to 3.
  EXPECT_EQ(Manager()->GetTexture(lo), nullptr);
  Settle();
  EXPECT_EQ(Count("/img/lo.png"), 2u);
  EXPECT_NE(Manager()->GetTexture(lo), nullptr);

  // The index is one JSON object in the preference, saved when the app is paused.
  rt().SetPause(true);
  Frames(1);
  const nlohmann::json index =
      nlohmann::json::parse(prefs().GetString(IconCache::CACHE_KEY, "{}"));
  ASSERT_TRUE(index.is_object());
  // value() gives an empty text for a missing address, so an absent entry fails the comparison
  // instead of throwing.
  EXPECT_EQ(index.value(lo, ""), IconCache::FileFor(lo));
}

TEST_F(ManagerTest, AFailedIconDownloadIsTriedAgain) {
  Services();
  PromoteManager* manager = Manager();
  const std::string missing = server.Url("/img/missing.png");
  EXPECT_EQ(manager->GetTexture(missing), nullptr);
  EXPECT_TRUE(manager->Icons().IsDownloading(missing));
  Settle();
  // The mark has to go after a failure too. If it stayed, the next GetTexture() would take the
  // download as still running and the count would remain 1.
  EXPECT_FALSE(manager->Icons().IsDownloading(missing));
  // The call is made for its side effect, the second download; no texture can come back yet.
  manager->GetTexture(missing);
  Settle();
  EXPECT_EQ(Count("/img/missing.png"), 2u);
}

TEST_F(ManagerTest, TheIconIndexSurvivesAnyAddressAndRefusesForeignFiles) {
  PromoteManager* manager = Manager();
  IconCache& icons = manager->Icons();
  // The address contains `|` and a line break, the two separators of the old line form, so it
  // comes back whole only if the index is stored as JSON.
  const std::string odd = "http://h/a|b\nc|d";
  const eng::Texture2D* picture = eng::Texture2D::Create(rt(), 80, 2);
  ASSERT_FALSE(icons.Store(*picture, odd).empty());
  ASSERT_FALSE(icons.Store(*picture, "http://other/a|b").empty());
  icons.SaveDict();
  icons.InitDict();
  EXPECT_NE(icons.Find(odd), nullptr);
  EXPECT_NE(icons.Find("http://other/a|b"), nullptr);
  EXPECT_EQ(icons.Entries().size(), 2u);
  EXPECT_NE(IconCache::FileFor("http://a/x.png"), IconCache::FileFor("http://b/x.png"))
      << "the same last segment no longer shares a file";

  // An index naming files of its own choosing is not trusted; the old line form is read once.
  const std::string outside = (temp.Path() / "secret.png").string();
  files->WriteText(outside, "x");
  prefs().SetString(IconCache::CACHE_KEY, nlohmann::json({{"http://x/1.png", outside}}).dump());
  icons.InitDict();
  EXPECT_TRUE(icons.Empty());
  prefs().SetString(IconCache::CACHE_KEY, odd.substr(0, 10) + "|" + outside + "\n");
  icons.InitDict();
  EXPECT_TRUE(icons.Empty());
  // Reading the old form also rewrites the preference as a JSON object, so later starts no longer
  // meet the old lines.
  EXPECT_TRUE(nlohmann::json::parse(prefs().GetString(IconCache::CACHE_KEY)).is_object());
}

TEST_F(ManagerTest, CacheIndexesHoldAbsolutePathsWhenTheDataFolderIsGivenRelative) {
  // The extra "." and "sub/.." make sure the path is normalised as well as made absolute. Paths
  // are compared element by element, so a leftover dot would fail the checks below.
  const std::filesystem::path relative = std::filesystem::relative(data.Path()) / "." / "sub" / "..";
  ASSERT_TRUE(relative.is_relative());
  // The roots are changed before this test first asks for the manager, so its caches work with the
  // relative folder from the start.
  files->SetRoots(eng::Folders{relative, temp.Path()});
  IconCache& icons = Manager()->Icons();
  const eng::Texture2D* picture = eng::Texture2D::Create(rt(), 80, 2);
  ASSERT_FALSE(icons.Store(*picture, "http://h/icon.png").empty());
  icons.SaveDict();
  const std::string stored =
      nlohmann::json::parse(prefs().GetString(IconCache::CACHE_KEY, "{}")).value("http://h/icon.png", "");
  // An icon lies at root/more_game/file, so two steps up give the root; a video lies one folder
  // deeper, in more_game/video, and needs three.
  EXPECT_EQ(std::filesystem::path(stored).parent_path().parent_path(), data.Path()) << stored;
  EXPECT_TRUE(std::filesystem::exists(stored));
  EXPECT_EQ(std::filesystem::path(PromoteManager::GetVideoFullLocalPath("http://h/v.mp4")).parent_path().parent_path()
                .parent_path(),
            data.Path());
}

TEST_F(ManagerTest, ThreeUncachedVideosAreEachRecycledOnce) {
  Services();
  PromoteLog::isPromoteLogEnabled = true;
  PromoteManager* manager = Manager();
  for (const char* name : {"a", "b", "c"}) {
    InterstitialDataModel video;
    video.materialType = "vid";
    video.appId = name;
    video.materialsVid.vid = server.Url(std::string("/vid/") + name + ".mp4");
    manager->Interstitials().Enqueue(video);
  }
  Settle();
  EXPECT_EQ(Count("/vid/a.mp4") + Count("/vid/b.mp4") + Count("/vid/c.mp4"), 3u);
  // The messages from queueing are cleared, so the one looked for below must come from the
  // readiness check.
  log().Clear();
  // No video is cached, so each one is started again and put at the back. The pass has to stop
  // after one round, or it would circle through the same three items without end.
  EXPECT_FALSE(manager->isInterstitialReady());
  EXPECT_TRUE(log().Contains("PROMOTE: INTERSTITIAL: video not cached"));
  Settle();
  for (const char* name : {"a", "b", "c"}) {
    EXPECT_EQ(Count(std::string("/vid/") + name + ".mp4"), 2u) << name;
    const std::string path = PromoteManager::GetVideoFullLocalPath(server.Url(std::string("/vid/") + name + ".mp4"));
    EXPECT_FALSE(files->Exists(path)) << "a failed download leaves no file";
    // The whole folder is listed because a partly written file need not carry the final name.
    EXPECT_TRUE(files->ListFiles(std::filesystem::path(path).parent_path()).empty()) << "nor its temporary file";
  }
  const auto current = manager->currentInterstitial();
  ASSERT_NE(current, nullptr);
  // Three items moved to the back one after another restore the order a, b, c, so "a" is in front
  // again. Its two tries are the one from Enqueue() and the one from recycling.
  EXPECT_EQ(current->appId, "a");
  EXPECT_EQ(current->triedCount, 2);
  for (const auto& item : manager->Interstitials().Items()) {
    EXPECT_EQ(item->triedCount, 2);
    EXPECT_FALSE(item->isRecycled);
  }
  // An item can be current without being ready to show: as long as its video is not cached there
  // is no display model.
  EXPECT_FALSE(manager->GetInterstitialDisplayModel().has_value());
  PromoteLog::isPromoteLogEnabled = false;
}

TEST_F(ManagerTest, AVideoIsCachedWhenCompleteAndTheQueueHandsItOut) {
  SetReply([](const httplib::Request& r, httplib::Response& response) {
    if (r.path == "/vid/ok.mp4") response.set_content(std::string(2000, 'v'), "video/mp4");
  });
  Serve();
  PromoteManager* manager = Manager();
  InterstitialDataModel video;
  video.materialType = "vid";
  video.appId = "com.v";
  video.appName = "V";
  video.icon = "I";
  // The order is address, name, picture, description; the joined text below shows where each of
  // them ends up.
  video.materialsVid = {server.Url("/vid/ok.mp4"), "clip", "bg", "desc"};
  manager->Interstitials().Enqueue(video);
  Settle();
  const std::string path = PromoteManager::GetVideoFullLocalPath(video.materialsVid.vid);
  EXPECT_EQ(files->Size(path).value_or(0), 2000u);
  EXPECT_EQ(files->ListFiles(std::filesystem::path(path).parent_path()).size(), 1u) << "the temporary file went";
  ASSERT_TRUE(manager->isInterstitialReady());
  EXPECT_TRUE(manager->isIntertitialVideo());
  const auto model = manager->GetInterstitialDisplayModel();
  ASSERT_TRUE(model);
  EXPECT_EQ(model->videoUrl, video.materialsVid.vid);
  EXPECT_EQ(model->videoId, video.materialsVid.vid);
  // Six fields are checked at once: V, desc, I, bg, com.v and clip. A swapped or missing one
  // changes the joined text.
  EXPECT_EQ(model->gameName + model->gameDesc + model->gameIconUrl + model->bgUrl + model->packageName + model->videoName,
            "VdescIbgcom.vclip");
  EXPECT_EQ(model->duration, 0.0f);
}

TEST_F(ManagerTest, AVideoAddressOfALocalFileCopiesNothingIntoTheDataFolder) {
  PromoteLog::isPromoteLogEnabled = true;
  Serve();
  // The file exists and its 2000 bytes are plenty for a video, so the folder can stay empty only
  // because the address scheme is refused.
  const std::filesystem::path secret = temp.Path() / "secret.mp4";
  { std::ofstream(secret) << std::string(2000, 's'); }
  InterstitialDataModel video;
  video.materialType = "vid";
  video.appId = "com.v";
  video.materialsVid.vid = "file://" + secret.string();
  Manager()->Interstitials().Enqueue(video);
  Settle();
  const std::string path = PromoteManager::GetVideoFullLocalPath(video.materialsVid.vid);
  EXPECT_TRUE(files->ListFiles(std::filesystem::path(path).parent_path()).empty());
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "only http and https are fetched"));
  EXPECT_FALSE(Manager()->isInterstitialReady());
  PromoteLog::isPromoteLogEnabled = false;
}

TEST_F(ManagerTest, WithoutAHostPromotionIsOffAndNothingIsSent) {
  Services();
  PromoteHosts& hosts = PromoteHosts::Of(rt());
  // Services() has just pointed the hosts at the loopback server, so they are emptied afterwards
  // and before anything is sent. The server keeps running and would record any request that still
  // went out.
  hosts.promote = hosts.adManage = hosts.tracking = "";
  PromoteManager::ReportAd("x", "show", "", "inner", "inter", "inner", "", "", "", "");
  YxUtils::InitPromote();
  // 25 s is 1500 frames, enough for two ten-second cycles, so a message repeated in each cycle
  // would be counted more than once.
  Wait(25.0f);
  EXPECT_TRUE(Requests().empty());
  std::size_t said = 0;
  // The comparison adds 1 for a matching record and 0 for any other.
  for (const auto& record : log().Records()) said += record.text == PromoteManager::kPromoteOffMessage;
  EXPECT_EQ(said, 1u);
}

TEST_F(ManagerTest, TheSessionNumberCountsRuns) {
  // The number is stored before the manager is first asked for. The run raises 4 to 5 once and
  // writes it back, so asking again gives 5 and not 6.
  prefs().SetInt(PromoteManager::kSessionKey, 4);
  EXPECT_EQ(Manager()->sessionId(), 5);
  EXPECT_EQ(Manager()->sessionId(), 5);
  EXPECT_EQ(prefs().GetInt(PromoteManager::kSessionKey), 5);
}

}  // namespace
