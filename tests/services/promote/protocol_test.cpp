// The cross-promotion protocol: request bodies as the services receive them, the sign as a
// service checks it, the interstitial reply table, the computed texts and the cache age.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <chrono>

#include "engine/render/screen.h"

#include "framework/utils/yx_utils.h"
#include "services/json/json_exception.h"
#include "services/promote/interstitial_reply.h"
#include "services/promote/promote_g.h"
#include "services/promote/promote_texts.h"
#include "services/promote/report_log.h"
#include "services/promote/requests.h"
#include "services/promote/video_cache.h"
#include "services/promote/yx_utils_promote.h"
#include "tests/services/promote/promote_test_util.h"

namespace {

using namespace MoreGame;
using promote_test::PromoteTest;

// What a tracking service computes: MD5 over the bytes it received + the app key.
std::string ServerSign(const std::string& body, const std::string& appKey) {
  // The body comes first and the key second. The digest is worked out here without
  // Requests::GetSignValue(), so the two can be checked against each other.
  const std::string text = body + appKey;
  // The buffer fits the longest digest OpenSSL produces; MD5 fills 16 bytes of it, and `length`
  // tells the loop where to stop.
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
  static const char* hex = "0123456789abcdef";
  std::string out;
  // The high half of each byte is written first, so 0xAF becomes "af" and the 16 bytes become 32
  // lower-case characters.
  for (unsigned int i = 0; i < length; ++i) out += {hex[digest[i] >> 4], hex[digest[i] & 15]};
  return out;
}

// 2026-01-02 03:04:05.678 UTC
const std::chrono::system_clock::time_point kNow{std::chrono::milliseconds(1767323045678)};

class ProtocolTest : public PromoteTest {
 protected:
  ProtocolTest() {
    // The wall clock starts at kNow and runs with the engine's real time.
    clock().SetWallClock([this] {
      // The real time is a count of seconds in a double and has to be converted to the clock's own
      // unit. kNow ends in .678, so a time taken within the first 322 ms still shows second 05.
      return kNow + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                        std::chrono::duration<double>(clock().RealTimeExact()));
    });
    // 480 minutes is UTC+8: 03:04:05 becomes 11:04:05, and 1767323045678 plus 28800000 gives the
    // launch time 1767351845678.
    clock().SetUtcOffsetMinutes(480);
  }
};

TEST_F(ProtocolTest, TheServicesReceiveTheExactBodies) {
  SetReply([](const httplib::Request& r, httplib::Response& response) {
    // Act 0 answers the interstitial request without an item. Other paths get an empty body, which
    // is enough because this test looks at what was sent.
    if (r.path == G::PATH_INTERSITIAL) response.set_content(R"({"act":0,"msg":"none today"})", "application/json");
  });
  Serve();
  YxUtils::InitPromote();
  Settle();
  const auto entry = RequestsTo(G::PATH_ICON_ENTRY);
  const auto inter = RequestsTo(G::PATH_INTERSITIAL);
  ASSERT_EQ(entry.size(), 1u);
  ASSERT_EQ(inter.size(), 1u);
  // The whole text is compared, so the order of the keys and the absence of spaces are part of
  // what is checked.
  EXPECT_EQ(entry[0].body, R"({"channel":"KESU","appId":"tiara.desktop","language":"EN"})");
  EXPECT_EQ(entry[0].contentType, "application/json;charset=utf-8");
  EXPECT_EQ(entry[0].sign, "-");
  // Launch time: local milliseconds (UTC+8) of the start of the run.
  EXPECT_EQ(inter[0].body,
            R"({"appId":"tiara.desktop","channel":"KESU","deviceType":"desktop","landOrPort":"LAND","language":"EN",)"
            R"("udid":"tiara-desktop","launchTime":"1767351845678","installList":[]})");
  EXPECT_EQ(inter[0].sign, "-");

  // A square screen counts as PORT, since LAND needs a width greater than the height. The body is
  // built anew on each call and so follows the new size.
  rt().Service<eng::Screen>().SetSize(768, 768);
  EXPECT_NE(PromoteManager::InterstitialRequestJson().find(R"("landOrPort":"PORT")"), std::string::npos);
}

TEST_F(ProtocolTest, AReportIsSignedOverTheBytesThatGoOut) {
  SetReply([](const httplib::Request&, httplib::Response& response) { response.set_content(R"({"act":1})", "application/json"); });
  Serve();
  // A promoted game's id outside ASCII: the body carries it escaped, and the sign agrees.
  PromoteManager::ReportAd("com.\xE8\x88\x9E", G::AD_ACTION_SHOW, "http://p/1.png", G::AD_SOURCE_INNER,
                           G::AD_SHOW_TYPE_INTER, "inner", "", "", "", "http://p/1.png");
  // An older build stored its reports with the characters as they are.
  ReportLog::Of().Append(R"({"udid":"u","promoteAppId":"舞"})");
  // The argument is the app key that goes into the sign; ServerSign() below is given the same
  // text.
  Run(ReportLog::Of().SendSome("tiara.desktop"));
  const auto reports = RequestsTo(G::PATH_REPORT_AD);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].body,
            R"({"udid":"tiara-desktop","appId":"tiara.desktop","promoteAppId":"com.\u821e","deviceType":"desktop",)"
            R"("channel":"KESU","version":"1.0.0","actionType":"show","adSource":"inner","adShowType":"inter",)"
            R"("entranceSource":"","pictureId":"http://p/1.png","videoName":"","videoId":"",)"
            R"("pictureName":"http://p/1.png","adLocation":"inner","localTime":"2026-01-02 11:04:05",)"
            R"("localTimeZone":"+08:00"})");
  // The stored text held the character itself, so it is escaped when sent and not when appended.
  // The sign must be made after that step, or it would cover other bytes than those received.
  EXPECT_EQ(reports[1].body, R"({"udid":"u","promoteAppId":"\u821e"})");
  for (const auto& report : reports) {
    EXPECT_EQ(report.sign, ServerSign(report.body, "tiara.desktop"));
    EXPECT_EQ(report.contentType, "application/json;charset=utf-8");
  }
  // The argument orders differ: GetSignValue() takes the key first, ServerSign() the body. Both
  // hash "abc" followed by "key".
  EXPECT_EQ(Requests::GetSignValue("key", "abc"), ServerSign("abc", "key"));
  EXPECT_TRUE(ReportLog::Of().Empty());
}

TEST(PromoteTexts, TimesZonesAndHashes) {
  struct Zone {
    int minutes;
    const char* text;
  };
  for (const Zone& z : {Zone{480, "+08:00"}, Zone{0, "+00:00"}, Zone{-300, "-+05:00"}, Zone{330, "+05:00"},
                        Zone{-570, "-+09:00"}, Zone{-30, "+00:00"}})
    EXPECT_EQ(PromoteTexts::LocalTimeZone(z.minutes), z.text) << z.minutes;
  // Five hours back from 03:04:05 crosses midnight, so the date has to change with the hour.
  EXPECT_EQ(PromoteTexts::LocalTime(kNow, -300), "2026-01-01 22:04:05");
  // Fifteen significant digits are kept: 13 before the point leave two after it. A whole number is
  // written without a point.
  EXPECT_EQ(PromoteTexts::LaunchTime(1767351845661.3333), "1767351845661.33");
  EXPECT_EQ(PromoteTexts::LaunchTime(1767351845678.0), "1767351845678");
  EXPECT_EQ(PromoteTexts::LandOrPort(1920, 1080), "LAND");
  EXPECT_EQ(PromoteTexts::LandOrPort(1080, 1080), "PORT");
  // The string hash of the UTF-16 code units, a surrogate pair counted as two.
  EXPECT_EQ(PromoteTexts::AddressHash("http://127.0.0.1/v/clip.mp4"), -789956176);
  // E8 88 9E is one UTF-16 unit, while the four bytes on the next line lie beyond U+FFFF and
  // become two. Hashing the UTF-8 bytes would give other numbers, and files cached earlier would
  // no longer be found.
  EXPECT_EQ(PromoteTexts::AddressHash("http://h/\xE8\x88\x9E.mp4"), 284813416);
  EXPECT_EQ(PromoteTexts::AddressHash("http://h/\xF0\x9F\x98\x80"), 519329148);
  EXPECT_EQ(PromoteTexts::AddressHash(""), 0);
}

TEST_F(ProtocolTest, VideoPathsKeepToTheirFolder) {
  // The file name is the address hash checked above, minus sign included, followed by the
  // extension. Asking for the path also creates the folder, as the next line shows.
  EXPECT_EQ(VideoCache::GetVideoShortLocalPath("http://127.0.0.1/v/clip.mp4"), "more_game/video/-789956176.mp4");
  EXPECT_TRUE(files->FolderExists(data.Path() / "more_game/video"));
  // These put slashes, dots, a query, an escaped slash and a non-ASCII letter where a file name or
  // extension would be read from.
  for (const char* hostile : {"http://h/../../etc/passwd", "http://h/a/..", "http://h/x.mp4?u=/../../a",
                              "http://h/x.m/p4", "http://h/clip.mp4%2F..%2F..", "http://h/x.\xE8\x88\x9E"}) {
    const std::string path = VideoCache::GetVideoShortLocalPath(hostile);
    EXPECT_EQ(path.rfind("more_game/video/", 0), 0u) << hostile;
    // "more_game/video/" is 16 characters long, so the search begins at the file name and finds
    // any further folder in it.
    EXPECT_EQ(path.find('/', 16), std::string::npos) << path;
    EXPECT_EQ(path.find(".."), std::string::npos) << path;
  }
  // A stub of 9 bytes is no video: looking the path up removes it.
  const std::string full = VideoCache::GetVideoFullLocalPath("http://h/v.mp4");
  files->WriteText(full, "123456789");
  EXPECT_FALSE(VideoCache::IsCached("http://h/v.mp4"));
  EXPECT_FALSE(files->Exists(full));
  // Ten bytes is the smallest size that counts as a video; the nine above were deleted by the
  // lookup.
  files->WriteText(full, "1234567890");
  EXPECT_TRUE(VideoCache::IsCached("http://h/v.mp4"));
}

TEST_F(ProtocolTest, ACacheFileIsValidForExactly24Hours) {
  const std::string path = (data.Path() / "icon.png").string();
  // A file that does not exist is not valid, and asking about it raises no error.
  EXPECT_FALSE(G::IsCacheValid(path));
  files->WriteText(path, "x");
  // The limit itself still counts as valid and one second more does not. No frame is stepped
  // between setting the time and checking it, so the clock stays put and the limit is met exactly.
  files->SetLastWriteTime(path, kNow - std::chrono::hours(24));
  EXPECT_TRUE(G::IsCacheValid(path));
  files->SetLastWriteTime(path, kNow - std::chrono::hours(24) - std::chrono::seconds(1));
  EXPECT_FALSE(G::IsCacheValid(path));
}

TEST_F(ProtocolTest, TheInterstitialReplyTable) {
  PromoteLog::isPromoteLogEnabled = true;
  // The shared fields come without the outer braces, so each case can add its own type and
  // materials and close the object.
  const std::string common =
      R"("appLink":"L","appName":"Game","appId":"com.g","linkType":"t","appLaunchUrl":"U","videoJumpDelay":2.5,"isVideoSkip":true)";
  struct Case {
    std::string data;
    bool queued;
    std::string describe;  // type|icon|pic|vid|name|vidpic|desc
  };
  // A missing icon is accepted and left empty, and an unknown type such as "gif" is queued with no
  // material at all. A video without its description, or a reply without the shared fields, is
  // refused as a whole.
  const std::vector<Case> cases = {
      {"{" + common + R"(,"materialType":"pic","icon":"I","materials":{"pic":"P"}})", true, "pic|I|P|||||"},
      {"{" + common + R"(,"materialType":"vid","materials":{"vid":"V","name":"N","pic":"B","desc":"D"}})", true,
       "vid|||V|N|B|D|"},
      {"{" + common + R"(,"materialType":"pic","materials":{"pic":"P"}})", true, "pic||P|||||"},
      {"{" + common + R"(,"materialType":"gif","materials":{"pic":"P"}})", true, "gif|||||||"},
      {"{" + common + R"(,"materialType":"vid","materials":{"vid":"V","name":"N","pic":"B"}})", false, ""},
      {R"({"appName":"Game"})", false, ""},
  };
  PromoteManager* manager = Manager();
  ASSERT_NE(manager, nullptr);
  for (const Case& c : cases) {
    // One manager serves all the cases, so the queue grows and each case is measured against the
    // count just before it.
    const std::size_t before = manager->Interstitials().Count();
    const JSONObject reply(R"({"act":1,"data":)" + c.data + "}");
    if (c.queued) {
      manager->OnInterstitialReply(reply, "{}");
      ASSERT_EQ(manager->Interstitials().Count(), before + 1) << c.data;
      const InterstitialDataModel& m = *manager->Interstitials().Items().back();
      EXPECT_EQ(m.materialType + "|" + m.icon + "|" + m.materialsPic.pic + "|" + m.materialsVid.vid + "|" +
                    m.materialsVid.name + "|" + m.materialsVid.pic + "|" + m.materialsVid.desc + "|",
                c.describe);
      // The joined text is L, Game, com.g, t and U, five fields checked at once.
      EXPECT_EQ(m.appLink + m.appName + m.appId + m.linkType + m.appLaunchUrl, "LGamecom.gtU");
      EXPECT_FLOAT_EQ(m.videoJumpDelay, 2.5f);
      EXPECT_TRUE(m.isVideoSkip);
    } else {
      EXPECT_THROW(manager->OnInterstitialReply(reply, "{}"), JSONException) << c.data;
      // The exception comes before anything is queued, so a half-read item cannot be handed out
      // later.
      EXPECT_EQ(manager->Interstitials().Count(), before);
    }
  }
  // Act 0 is a regular answer and does not throw. It is logged as an error with the address, the
  // request body given as second argument and the service's own message.
  manager->OnInterstitialReply(JSONObject(R"({"act":0,"msg":"no fill"})"), R"({"appId":"x"})");
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "PROMOTE: " + G::AD_URL_INTERSITIAL() +
                                                       "\n{\"appId\":\"x\"}\n-> Get Interstitial Failed no fill"));
  PromoteLog::isPromoteLogEnabled = false;
}

TEST_F(ProtocolTest, HostsComeFromTheDataFolderAndAreChecked) {
  // The file is written before this test first asks for the hosts, because they are read from it
  // at that point.
  files->WriteText(data.Path() / PromoteHosts::kFileName,
                   R"({"promote": "http://127.0.0.1:8080/", "adManage": "https://ads.example:443", )"
                   R"("tracking": "http://evil/path?x"})");
  const PromoteHosts& hosts = PromoteHosts::Of(rt());
  // The closing slash is cut off because the service paths begin with one; otherwise the joined
  // address would have two.
  EXPECT_EQ(hosts.promote, "http://127.0.0.1:8080");
  EXPECT_EQ(hosts.adManage, "https://ads.example:443");
  // A refused entry empties its own service and leaves the other two as they were read.
  EXPECT_EQ(hosts.tracking, "");
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "\"tracking\": 'http://evil/path?x' is not a host"));
  EXPECT_EQ(G::AD_ICON_ENTRY_URL(), "http://127.0.0.1:8080/promote_app/more/icon_info/v1");
  EXPECT_EQ(G::AD_URL_INTERSITIAL(), "https://ads.example:443/cross_promote_manage/app/an/ad_manage_info");
  EXPECT_EQ(G::REPORT_URL_AD(), "") << "an unset service has no address";
  // In order: a scheme other than http or https, no host, a space in the host, a local file, and a
  // user name before the host.
  for (const char* bad : {"ftp://h", "http://", "http://a b", "file:///etc", "http://u@h"})
    EXPECT_FALSE(PromoteHosts::Checked(bad, "host").has_value()) << bad;
}

}  // namespace
