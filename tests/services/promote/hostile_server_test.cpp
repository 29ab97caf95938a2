// A hostile server behind all three services: the game keeps running, nothing is written
// outside more_game/, and no reply is held beyond the request layer's limit.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

#include "engine/platform/preferences.h"
#include "engine/render/image_codec.h"
#include "framework/utils/yx_utils.h"
#include "services/net/common_requests.h"
#include "services/promote/promote_g.h"
#include "services/promote/report_log.h"
#include "services/promote/yx_utils_promote.h"
#include "tests/services/promote/promote_test_util.h"

namespace {

using namespace MoreGame;
using promote_test::PromoteTest;

// Runs the promotion services through seven rounds of bad replies from a loopback server and
// checks that the manager survives and that new files appear only where they may. The handler
// chooses its reply by a round number which the test's loop advances between waits. Files under
// the data directory are listed before the services start and compared with those found at the
// end. Nested builds the deep arrays, for example "[[]]" for a depth of 2.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

class HostileServerTest : public PromoteTest {};

TEST_F(HostileServerTest, GarbageHugeDeepSlowAndLoopingRepliesChangeNothingOutsideTheCache) {
  // The client's clock runs four times as fast, so the slow replies time out in real 1.25 s.
  rt().GetServices().Install(std::make_unique<eng::HttpClient>(
      eng::MakeCurlHttpTransport(), [] { return eng::HttpClient::SteadySeconds() * 4; }));
  // Atomic because the test's loop writes it while the server's handler reads it.
  std::atomic<int> round{0};
  SetReply([&](const httplib::Request& r, httplib::Response& response) {
    // Read once, so one reply is built for one round even if the loop moves on meanwhile.
    const int n = round.load();
    // These addresses climb out of their directory, one with plain parent steps and one with
    // percent-encoded ones. A file name taken from them unchanged would land outside the cache.
    const std::string dots = server.Url("/img/../../../../outside.png");
    const std::string encoded = server.Url("/img/%2e%2e%2f%2e%2e%2fescaped.png");
    // Pictures are answered ahead of the switch, so they are valid in every round.
    if (r.path.rfind("/img/", 0) == 0 || r.path == "/outside.png") {
      const auto png = eng::EncodePng(eng::Image(80, 2));
      response.set_content(std::string(png->begin(), png->end()), "image/png");
      return;
    }
    if (r.path.rfind("/vid/", 0) == 0 || r.path == "/evil.mp4") {
      // Three real seconds are well past the timeout, which is 5 / 4 = 1.25 s on the fast clock.
      if (n == 4) server.Hold(3);
      response.set_content(std::string(100, 'v'), "video/mp4");
      return;
    }
    switch (n) {
      // The length is given because the text starts with a zero byte, at which a string made from
      // the pointer alone would end.
      case 0: response.set_content(std::string("\x00\xff{{[[garbage", 14), "application/json"); break;
      // 10 << 20 is 10485760 bytes, and this is the reply meant to exceed the size limit checked
      // below.
      case 1: response.set_content(std::string(10 << 20, '['), "application/json"); break;
      case 2:
        response.set_content(R"({"act":1,"data":{"appInfo":)" + Nested(1000) + "}}", "application/json");
        break;
      case 3:
        response.set_content(R"({"act":"1","data":{"materialType":)" + Nested(1000) + "}}", "application/json");
        break;
      case 4: server.Hold(3); response.set_content(R"({"act":1})", "application/json"); break;
      // The redirect leads back to the same path, so it would never end without a limit on the
      // client's side.
      case 5: response.set_redirect(r.path, 307); break;
      // The last round sends well-formed replies whose addresses try to leave the cache directory.
      default:
        if (r.path == G::PATH_ICON_ENTRY)
          response.set_content(R"({"act":1,"data":{"appInfo":[{"highIconUrl":")" + dots + R"(","lowIconUrl":")" +
                                   encoded + R"(","appLaunchUrl":"x"}]}})",
                               "application/json");
        else
          response.set_content(R"({"act":1,"data":{"appLink":"","appName":"","appId":"","linkType":"","appLaunchUrl":"",)"
                               R"("videoJumpDelay":0,"isVideoSkip":false,"materialType":"vid","materials":{"vid":")" +
                                   server.Url("/vid/../../../evil.mp4") + R"(","name":"n","pic":"p","desc":"d"}}})",
                               "application/json");
    }
  });
  Serve();
  prefs().Save();
  // Taken after the preferences are saved, so their file counts as already present.
  std::set<std::filesystem::path> before;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(data.Path())) before.insert(entry.path());

  PromoteManager::ReportAd("x", "show", "", "inner", "inter", "inner", "", "", "", "");
  YxUtils::InitPromote();
  for (int n = 0; n < 7; ++n) {
    round = n;
    Settle(4);
    Wait(10.0f);
    Settle(4);
    EXPECT_NE(Manager(), nullptr) << "round " << n;
  }
  Settle(4);

  EXPECT_TRUE(log().Contains(eng::LogLevel::Error,
                             "reply larger than " + std::to_string(VENKO::CommonRequests::kMaxReplyBytes) + " bytes"));
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "timed out"));
  EXPECT_TRUE(Manager()->IsEntryDataReady()) << "the last round's list still arrives";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(data.Path())) {
    const std::string relative = std::filesystem::relative(entry.path(), data.Path()).string();
    if (before.contains(entry.path()) || relative.rfind("more_game", 0) == 0) continue;
    // The preferences store's own files may come and go beside its database.
    if (entry.path().string().rfind(prefs().File().string(), 0) == 0) continue;
    ADD_FAILURE() << "written outside more_game/: " << relative;
  }
  // The scan above covers only the data directory, so its parent, where the climbing addresses
  // could lead, is checked by name.
  EXPECT_FALSE(std::filesystem::exists(data.Path().parent_path() / "outside.png"));
  EXPECT_FALSE(std::filesystem::exists(data.Path().parent_path() / "evil.mp4"));
  EXPECT_TRUE(std::filesystem::is_empty(temp.Path()));
}

}  // namespace
