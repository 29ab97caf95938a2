// Every operation that sends one native action, as one table of (operation, arguments) to
// (class, method, code, parameter text), and the readings of the answers.
#include <gtest/gtest.h>

#include <functional>

#include "framework/native/yx_ad_utils.h"
#include "framework/native/yx_channel_utils.h"
#include "framework/utils/common.h"
#include "framework/utils/yx_utils.h"
#include "tests/framework/framework_test_util.h"

namespace {

using framework_test::FrameworkTest;
using Location = YxUtils::FullAdLocation;
using VENKO::YxAdUtils;
using VENKO::YxChannelUtils;

// Each prefix is the class, the method and a closing space, so a row adds only the code, the
// parameter text in brackets and, for a callback, its tag. The core class has one entry point for
// sending, one for asking and one for calls with a callback. Using the wrong one fails a row even
// when code and parameters match.
constexpr const char* kCore = "yx.utils.VnLibraryAndroidCore.android_callaction_void ";
constexpr const char* kQuery = "yx.utils.VnLibraryAndroidCore.android_callaction_retstring ";
constexpr const char* kCallback = "yx.utils.VnLibraryAndroidCore.android_callaction_void_callback ";
// These two go to classes other than the core one, so a row also catches an operation routed to
// the wrong class.
constexpr const char* kAd = "com.venko.jni.AdUtils.android_call_action_void ";
constexpr const char* kChannel = "com.venko.jni.ChannelUtils.android_call_action_return_string ";

// One row: an operation with fixed arguments and the text it must send. The operation is stored as
// a callable, so building the table sends nothing. The call goes out only when the loop runs it,
// after earlier calls were cleared.
struct SendCase {
  const char* operation;
  // It returns void, so the asking operations run here only for what they send and their results
  // are dropped. The table of ReadingCase rows checks what the answers become.
  std::function<void()> call;
  std::string sent;  // Describe() of the one call out
};

// One operand has to be a std::string first, since two const char pointers cannot be added.
std::string S(const char* entry, const char* rest) { return std::string(entry) + rest; }

class NativeCallsTest : public FrameworkTest {};

// Fields are told apart by position, so an empty argument still keeps its place: event e with the
// values a, empty and b is sent as [e,a,,b], and an empty rating title as [,M,u,0]. Some arguments
// are not sent at all: RichSharePhoto drops its link and tag, and CallAction_RetBool drops its
// text.
TEST_F(NativeCallsTest, EachOperationSendsItsCodeWithItsExactParameterText) {
  // An empty callback; the tag is sent even so. Lambdas in the table hold it by reference, so it
  // must be declared before them and outlive the loop.
  const YxUtils::OnActionCallbackDelegate none;
  // Several values sit on formatting edges. ShowFeedList writes two decimals, so 100.126 becomes
  // 100.13 and -0.004 becomes 0.00 without a minus sign. A score of 9000000000 does not fit in 32
  // bits and must arrive whole, while an achievement of 50 goes out as 50.00. OpenURL trims the
  // blanks and the tab around the address and adds |||1 only for the in-app case. The last text of
  // ShowARCamera may hold a |, because no field follows it that could shift.
  const SendCase cases[] = {
      {"OpenURL trimmed", [] { YxUtils::OpenURL("  https://a.b/c?d=1 \t", false); }, S(kCore, "1 [https://a.b/c?d=1]")},
      {"OpenURL in app", [] { YxUtils::OpenURL(" https://a.b ", true); }, S(kCore, "1 [https://a.b|||1]")},
      {"SendEMail fields", [] { YxUtils::SendEMail("me@x.org", "Hi", "Body", ""); }, S(kCore, "2 [me@x.org|Hi|Body|]")},
      {"SendEMail all in one", [] { YxUtils::SendEMail("|Subject|Body|/p.png"); }, S(kCore, "2 [|Subject|Body|/p.png]")},
      {"SocialUploadPhoto", [] { YxUtils::SocialUploadPhoto("/p.png", "nice", "42"); }, S(kCore, "8 [42|/p.png|nice]")},
      {"SharePhoto", [] { YxUtils::SharePhoto("/p.png", "", "42"); }, S(kCore, "8 [42|/p.png|]")},
      {"RichSharePhoto", [] { YxUtils::RichSharePhoto("/p.png", "d", "https://u", "#tag"); }, S(kCore, "8 [|/p.png|d]")},
      {"ShowMessageBox one text", [] { YxUtils::ShowMessageBox("T|M"); }, S(kCallback, "7 [T|M] tag -1")},
      {"ShowMessageBoxYesNo", [&] { YxUtils::ShowMessageBoxYesNo("T", "Sure?", 4, none); }, S(kCallback, "3 [T|Sure?] tag 4")},
      {"AnalyticsEvent no values", [] { YxUtils::AnalyticsEvent("useCamera", {}); }, S(kCore, "43 [useCamera]")},
      {"AnalyticsEvent values", [] { YxUtils::AnalyticsEvent("e", {"a", "", "b"}); }, S(kCore, "43 [e,a,,b]")},
      {"ShowAwardDialog", [] { YxUtils::ShowAwardDialog("id", "https://u"); }, S(kCore, "29 [id|https://u]")},
      {"ShowForParentDialog", [] { YxUtils::ShowForParentDialog("id", "u"); }, S(kCore, "63 [id|u]")},
      {"CallRating prompt", [] { YxUtils::CallRating(true, "T", "M", "u", true); }, S(kCore, "23 [T,M,u,1]")},
      {"FirstTimeRating", [] { YxUtils::FirstTimeRating("T", "M", "u"); }, S(kCore, "22 [T,M,u,0]")},
      {"CheckRatingOnStartup", [] { YxUtils::CheckRatingOnStartup("", "M", "u", false); }, S(kCore, "22 [,M,u,0]")},
      {"PromptForRating", [] { YxUtils::PromptForRating("T", "M", "u", false); }, S(kCore, "23 [T,M,u,0]")},
      {"SetRateClickCallbackEnabled", [] { YxUtils::SetRateClickCallbackEnabled(true); }, S(kCore, "86 [1]")},
      {"RateDoRating", [] { YxUtils::RateDoRating("market://x"); }, S(kCore, "88 [,,market://x]")},
      {"ShowMoreGameButton",
       [] { YxUtils::ShowMoreGameButton(-1, -1, 80, 40, "app", "u", YxUtils::MOREGAME_TEXT_COLOR_WHITE, false); },
       S(kCore, "19 [-1,-1,80,40,1,app,u,0]")},
      {"HideMoreGameButton", [] { YxUtils::HideMoreGameButton(); }, S(kCore, "20 []")},
      {"RequestMoreGameData", [] { YxUtils::RequestMoreGameData(); }, S(kCore, "144 []")},
      {"SetMoreGameDialogClickCallbackEnabled", [] { YxUtils::SetMoreGameDialogClickCallbackEnabled(false); }, S(kCore, "83 [0]")},
      {"MoreGameDialogClickContinue", [] { YxUtils::MoreGameDialogClickContinue(); }, S(kCore, "85 []")},
      {"ShowAdsFullScreen", [] { YxUtils::ShowAdsFullScreen(); }, S(kCore, "42 []")},
      {"FullAdParentControlPass", [] { YxUtils::FullAdParentControlPass(true); }, S(kCore, "82 [1]")},
      {"SetUseReplacementInterstitial", [] { YxUtils::SetUseReplacementInterstitial(false); }, S(kCore, "143 [0]")},
      {"ShowFeedList", [] { YxUtils::ShowFeedList(1, 2.5f, -0.004f, 100.126f); }, S(kCore, "139 [1.00|||2.50|||0.00|||100.13]")},
      {"HideFeedList", [] { YxUtils::HideFeedList(); }, S(kCore, "140 []")},
      {"GameCenterLogin", [] { YxUtils::GameCenterLogin(); }, S(kCore, "58 []")},
      {"GameCenterShowLeaderBoard", [] { YxUtils::GameCenterShowLeaderBoard(); }, S(kCore, "59 []")},
      {"GameCenterShowAchievement", [] { YxUtils::GameCenterShowAchievement(); }, S(kCore, "60 []")},
      {"GameCenterSubmitScore", [] { YxUtils::GameCenterSubmitScore(9000000000LL, "best"); }, S(kCore, "61 [9000000000,best]")},
      {"GameCenterSubmitAchievement", [] { YxUtils::GameCenterSubmitAchievement(50, "a1"); }, S(kCore, "62 [50.00,a1]")},
      {"ShowOfferwall", [] { YxUtils::ShowOfferwall(); }, S(kCore, "92 []")},
      {"CheckOfferwallRewardOnStartup", [] { YxUtils::CheckOfferwallRewardOnStartup(); }, S(kCore, "96 []")},
      {"RegisterNotification", [] { YxUtils::RegisterNotification(); }, S(kCore, "123 []")},
      {"ClearAllLocalNotifications", [] { YxUtils::ClearAllLocalNotifications(); }, S(kCore, "49 []")},
      {"RequestCameraPermission", [] { YxUtils::RequestCameraPermission(); }, S(kCore, "6001 [android.permission.CAMERA]")},
      {"setGDPRAdsConsent", [] { YxUtils::setGDPRAdsConsent(true); }, S(kCore, "132 [1]")},
      {"PlayUIImpactFeedback", [] { YxUtils::PlayUIImpactFeedback(2); }, S(kCore, "133 [2]")},
      {"ShowPeldraSignInButton", [] { YxUtils::ShowPeldraSignInButton(); }, S(kCore, "115 []")},
      {"HidePeldraSignInButton", [] { YxUtils::HidePeldraSignInButton(); }, S(kCore, "116 []")},
      {"ShowARCamera", [&] { YxUtils::ShowARCamera(6, "top.png", true, false, false, true, none, true, "a|b"); },
       S(kCallback, "30 [top.png|1|0|0|1|1|a|b] tag 6")},
      {"ShowAds", [] { YxUtils::ShowAds("unit", YxUtils::ADSIZE_BANNER_AUTO, YxUtils::ADPOS_X_CENTER, YxUtils::ADPOS_Y_BOTTOM); },
       S(kCore, "12 [5,-2,-2,0,0,unit,0,0]")},
      {"HideAds", [] { YxUtils::HideAds(); }, S(kCore, "13 []")},
      {"PrepareAdsFullScreen", [] { YxUtils::PrepareAdsFullScreen("ca-app-1"); }, S(kCore, "41 [ca-app-1]")},
      {"ShowFullAd", [] { YxUtils::ShowFullAd(Location::LevelComplete); }, S(kCore, "31 [3]")},
      {"ShowVenkoCrossInterstitial", [] { YxUtils::ShowVenkoCrossInterstitial(); }, S(kCore, "135 []")},
      {"UpdateMoreGameData", [] { YxUtils::UpdateMoreGameData(""); }, S(kCore, "21 [,0,]")},
      {"UpdateMoreGameData id", [] { YxUtils::UpdateMoreGameData("1234"); }, S(kCore, "21 [,0,1234]")},
      {"ShowMoreGameDialog empty", [] { YxUtils::ShowMoreGameDialog("", ""); }, S(kCore, "25 [,]")},
      {"ReportMoreGameShow", [] { YxUtils::ReportMoreGameShow("EmbedIcon"); }, S(kCore, "145 [EmbedIcon]")},
      {"ReportMoreGameClick", [] { YxUtils::ReportMoreGameClick("EmbedIcon"); }, S(kCore, "146 [EmbedIcon]")},
      {"Common.ShowFullAd forced", [] { Common::ShowFullAd(true, true, Location::Startup); }, S(kCore, "31 [1]")},
      {"YxAdUtils.ShowFullAd", [] { YxAdUtils::ShowFullAd(YxAdUtils::FullAdLevel::LEVEL_LOADING_OUT_GAME); }, S(kAd, "2000 [5]")},
      {"YxAdUtils.SetAdSwitch", [] { YxAdUtils::SetAdSwitch("banner_off"); }, S(kAd, "2100 [banner_off]")},
      {"YxChannelUtils.CallAction_RetBool", [] { YxChannelUtils::CallAction_RetBool(1101, "ignored"); }, S(kChannel, "1101 []")},
      {"IsAllowLikeUs", [] { YxChannelUtils::IsAllowLikeUs(); }, S(kChannel, "1102 []")},
      {"IsAllowContactUs", [] { YxChannelUtils::IsAllowContactUs(); }, S(kChannel, "1103 []")},
      {"IsAllowRateUs", [] { YxChannelUtils::IsAllowRateUs(); }, S(kChannel, "1104 []")},
      {"IsAllowReadBtn", [] { YxChannelUtils::IsAllowReadBtn(); }, S(kChannel, "1106 []")},
      {"IsAllowMoreGame", [] { YxChannelUtils::IsAllowMoreGame(); }, S(kChannel, "1107 []")},
      {"IsAllowForParent", [] { YxChannelUtils::IsAllowForParent(); }, S(kChannel, "1108 []")},
      {"IsNotchScreen", [] { YxChannelUtils::IsNotchScreen(); }, S(kChannel, "1501 []")},
      {"GetNotchWidth", [] { YxChannelUtils::GetNotchWidth(); }, S(kChannel, "1502 []")},
      {"GetLanguageByChannel", [] { YxChannelUtils::GetLanguageByChannel(); }, S(kChannel, "1402 []")},
      {"GetThisAppVerName", [] { YxUtils::GetThisAppVerName(); }, S(kQuery, "18 []")},
      {"GetAppBundleID", [] { YxUtils::GetAppBundleID(); }, S(kQuery, "73 []")},
      {"GetDeviceOSFullname", [] { YxUtils::GetDeviceOSFullname(); }, S(kQuery, "106 []")},
      {"GetQuillmarkStyleDeviceType", [] { YxUtils::GetQuillmarkStyleDeviceType(); }, S(kQuery, "107 []")},
      {"GetLocaleCountryCode", [] { YxUtils::GetLocaleCountryCode(); }, S(kQuery, "134 []")},
      {"IsInReviewStatus", [] { YxUtils::IsInReviewStatus(); }, S(kQuery, "151 []")},
      {"IsNetworkAvailable", [] { YxUtils::IsNetworkAvailable(); }, S(kQuery, "64 []")},
      {"IsWifiNetworkAvailable", [] { YxUtils::IsWifiNetworkAvailable(); }, S(kQuery, "104 []")},
      {"IsOfferwallReady", [] { YxUtils::IsOfferwallReady(); }, S(kQuery, "93 []")},
      {"CheckPermission", [] { YxUtils::CheckPermission("android.permission.CAMERA"); }, S(kQuery, "6000 [android.permission.CAMERA]")},
      {"GetTemporaryFolderPath", [] { YxUtils::GetTemporaryFolderPath(); }, S(kQuery, "40 []")},
      {"IsAdsVisible", [] { YxUtils::IsAdsVisible(); }, S(kQuery, "36 []")},
      {"IsAdsReallyVisible", [] { Common::IsAdsReallyVisible(); }, S(kQuery, "57 []")},
      {"GetAdsRealSize", [] { YxUtils::GetAdsRealSize(YxUtils::ADSIZE_BANNER_AUTO); }, S(kQuery, "102 [5]")},
      {"IsMoreGameEnabled", [] { YxUtils::IsMoreGameEnabled(); }, S(kQuery, "79 []")},
  };
  for (const SendCase& c : cases) {
    // Names the row in a failure message. The checks are EXPECT, so one bad row does not stop the
    // later ones.
    SCOPED_TRACE(c.operation);
    // Recorded calls pile up across rows; without this the second row would compare two calls with
    // its one.
    layer->ClearCalls();
    c.call();
    // Comparing the whole list, not just its last entry, also fails an operation that sends
    // nothing or sends twice.
    EXPECT_EQ(Sent(), std::vector<std::string>{c.sent});
  }
  // Checked once for the whole table. The log is not cleared between rows, so a single error from
  // one of them shows up here. This also pins that empty fields, as in ShowMoreGameDialog with two
  // empty texts, are legal and not reported.
  EXPECT_TRUE(layer->Failures().empty());
  EXPECT_EQ(log().Count(eng::LogLevel::Error), 0u);
}

// The record is looked at once after seven operations, so a failure does not say which of them
// sent something. An operation that gains a native action here belongs in the table of SendCase
// rows instead.
TEST_F(NativeCallsTest, OperationsWithoutANativeCallOnThisPlatformSendNothing) {
  YxUtils::ShowMoreGame();
  YxUtils::HideMoreGame();
  YxUtils::ShowPromoteInter();
  YxUtils::AddLocalNotification("text", 60, true, "bell");
  YxUtils::AddCommonLocalNotifications("a|||b", "c", "d");
  // Top differs from the position expected at the end of the test, which is how the test shows
  // that ShowAds does not record the position it was given.
  Common::ShowAds(Common::AdsPosition::Top);
  Common::ShowAdsLastPos();
  EXPECT_TRUE(layer->Calls().empty());
  // The conditions are joined with ||, which stops at the first true one, so a failure says that
  // one of the nine holds but not which.
  EXPECT_FALSE(YxUtils::IsIPhone() || YxUtils::IsIPad() || YxUtils::IsIPhone5() || YxUtils::IsIosRetina() ||
               YxUtils::IsIosLowPerformanceDevice() || YxUtils::IsIosLowPerformanceDeviceIPad2() ||
               YxUtils::IsIosLowPerformanceDeviceIPad2Mini1() || YxUtils::HasIDFA() || YxUtils::IsAuditPackage());
  // A scale of 1 leaves a size multiplied by it unchanged. Both this and the version 0 are exact
  // as floats, so plain equality is enough.
  EXPECT_EQ(YxUtils::getIOSDisplayScaleTimes(), 1.0f);
  EXPECT_EQ(YxUtils::GetDeviceOSVersion(), 0.0f);
  EXPECT_EQ(Common::GetAdsLastPos(), Common::AdsPosition::Bottom);
}

TEST_F(NativeCallsTest, AFieldHoldingItsActionsSeparatorIsRefusedNotShifted) {
  // Each row puts the separator into one text only, so the refusal can come from no other
  // argument.
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"url with |||", [] { YxUtils::OpenURL("https://a.b/|||1", false); }},
      {"mail body with |", [] { YxUtils::SendEMail("", "Subject", "a|b", "/p.png"); }},
      {"photo with |", [] { YxUtils::SharePhoto("/a|b.png", "", "42"); }},
      {"title with |", [] { YxUtils::ShowMessageBox("A|B", "message"); }},
      {"analytics value with ,", [] { YxUtils::AnalyticsEvent("e", {"a,b"}); }},
      {"award url with |", [] { YxUtils::ShowAwardDialog("id", "https://x/?a|b"); }},
      {"rating url with ,", [] { YxUtils::CheckRatingOnStartup("T", "M", "https://x/?a=1,2", false); }},
      {"rating message with ,", [] { YxUtils::PromptForRating("T", "Like it, rate it", "u", false); }},
      {"rate url with ,", [] { YxUtils::RateDoRating("https://x/,"); }},
      {"more-games link with ,", [] { YxUtils::ShowMoreGameDialog("id", "https://x/?a,b"); }},
      {"more-games app id with ,", [] { YxUtils::UpdateMoreGameData("1,2"); }},
      {"button url with ,", [] { YxUtils::ShowMoreGameButton(0, 0, 1, 1, "id", "u,v", '1', true); }},
      {"score category with ,", [] { YxUtils::GameCenterSubmitScore(1, "a,b"); }},
      {"ad unit with ,", [] { YxUtils::ShowAds("a,b", '1', 0, 0); }},
      {"camera file with |", [] { YxUtils::ShowARCamera(1, "a|b", true, true, true, true, nullptr, true, ""); }},
  };
  for (const auto& [name, call] : cases) {
    SCOPED_TRACE(name);
    // Without this the error of an earlier row would satisfy the log check of a later one.
    log().Clear();
    call();
    // Recorded calls are not cleared between these rows, since no row may add one. After a first
    // leak the later rows fail too, so the first failing row is the one to look at.
    EXPECT_TRUE(layer->Calls().empty());
    // An operation that dropped the call silently would pass the check above, so the error is
    // required as well. Its wording is matched here and has to change together with the message.
    EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "holds the separator"));
  }
}

// One row: the answer scripted under a code and the text the reading must turn it into. The code
// has to be the one the operation asks under, or the scripted answer is not consulted.
struct ReadingCase {
  const char* operation;
  int code;
  // std::nullopt means no answer at all, which is kept apart from an empty answer.
  std::optional<std::string> answer;
  // Gives its result as text, so that booleans, integers and sizes can share one table.
  std::function<std::string()> read;
  std::string expected;
};

// Words keep the boolean rows distinct from the number rows, where 1 and 0 are expected results
// too.
std::string Bool(bool b) { return b ? "true" : "false"; }

TEST_F(NativeCallsTest, AnswersAreReadExactlyAndAnAbsentAnswerIsNegative) {
  const ReadingCase cases[] = {
      {"network Y", 64, "Y", [] { return Bool(YxUtils::IsNetworkAvailable()); }, "true"},
      {"network y", 64, "y", [] { return Bool(YxUtils::IsNetworkAvailable()); }, "false"},
      {"network none", 64, std::nullopt, [] { return Bool(YxUtils::IsNetworkAvailable()); }, "false"},
      {"wifi Y", 104, "Y", [] { return Bool(YxUtils::IsWifiNetworkAvailable()); }, "true"},
      {"permission Y ", 6000, "Y ", [] { return Bool(YxUtils::CheckPermission("p")); }, "false"},
      {"offerwall 1", 93, "1", [] { return Bool(YxUtils::IsOfferwallReady()); }, "true"},
      {"offerwall Y", 93, "Y", [] { return Bool(YxUtils::IsOfferwallReady()); }, "false"},
      {"more games 0", 79, "0", [] { return Bool(YxUtils::IsMoreGameEnabled()); }, "false"},
      {"more games empty", 79, "", [] { return Bool(YxUtils::IsMoreGameEnabled()); }, "true"},
      {"more games none", 79, std::nullopt, [] { return Bool(YxUtils::IsMoreGameEnabled()); }, "true"},
      {"banner visible", 36, "Y", [] { return Bool(YxUtils::IsAdsVisible()); }, "true"},
      {"banner really visible", 57, "N", [] { return Bool(Common::IsAdsReallyVisible()); }, "false"},
      {"notch 12", 1502, "12", [] { return std::to_string(YxChannelUtils::GetNotchWidth()); }, "12"},
      {"notch -3", 1502, "-3", [] { return std::to_string(YxChannelUtils::GetNotchWidth()); }, "-3"},
      {"notch 1.5", 1502, "1.5", [] { return std::to_string(YxChannelUtils::GetNotchWidth()); }, "0"},
      {"notch none", 1502, std::nullopt, [] { return std::to_string(YxChannelUtils::GetNotchWidth()); }, "0"},
      {"channel switch Y", 1107, "Y", [] { return Bool(YxChannelUtils::IsAllowMoreGame()); }, "true"},
      {"channel switch none", 1101, std::nullopt, [] { return Bool(YxChannelUtils::IsAllowInfo()); }, "false"},
      {"review 1", 151, "1", [] { return std::to_string(static_cast<int>(YxUtils::IsInReviewStatus())); }, "1"},
      {"review -1", 151, "-1", [] { return std::to_string(static_cast<int>(YxUtils::IsInReviewStatus())); }, "-1"},
      {"review none", 151, std::nullopt, [] { return std::to_string(static_cast<int>(YxUtils::IsInReviewStatus())); }, "0"},
      {"review junk", 151, "soon", [] { return std::to_string(static_cast<int>(YxUtils::IsInReviewStatus())); }, "0"},
      {"banner size", 102, "(320, 50)", [] {
         // The answer (320, 50) gives x 320 and y 50. The casts to int drop the decimals that
         // std::to_string prints for a float, which would make the text 320.000000x50.000000.
         const eng::Vec2 v = YxUtils::GetAdsRealSize('5');
         return std::to_string(static_cast<int>(v.x)) + "x" + std::to_string(static_cast<int>(v.y));
       }, "320x50"},
      {"banner size none", 102, std::nullopt, [] {
         // The result is a plain vector with no room for "no answer", so a missing one has to come
         // out as zero in both directions.
         const eng::Vec2 v = YxUtils::GetAdsRealSize('5');
         return std::to_string(static_cast<int>(v.x)) + "x" + std::to_string(static_cast<int>(v.y));
       }, "0x0"},
  };
  for (const ReadingCase& c : cases) {
    SCOPED_TRACE(c.operation);
    // Rows may share a code, and each overwrites the answer of the one before. That works only
    // because these readings ask afresh each time: the network rows answer Y, y and nothing in
    // turn and expect true, false and false. A reading that starts to keep its answer can no
    // longer be tested this way.
    layer->SetAnswer(c.code, c.answer);
    EXPECT_EQ(c.read(), c.expected);
  }
}

// Only the exact words chinese and english decide by themselves. Otherwise the device language is
// folded into one of two results: Simplified and Traditional both give Chinese, while Japanese
// gives English.
TEST_F(NativeCallsTest, ChannelLanguageIsTheExactAnswerElseTheDeviceLanguage) {
  struct Case {
    std::optional<std::string> answer;
    SystemLanguage device;
    SystemLanguage expected;
  };
  // In the first two rows the device disagrees with the answer, so the result shows that the
  // answer won. In the third, a capital C on an English device gives English, which proves that
  // case matters.
  const Case cases[] = {
      {"chinese", SystemLanguage::English, SystemLanguage::Chinese},
      {"english", SystemLanguage::Chinese, SystemLanguage::English},
      {"Chinese", SystemLanguage::English, SystemLanguage::English},
      {"", SystemLanguage::ChineseSimplified, SystemLanguage::Chinese},
      {std::nullopt, SystemLanguage::ChineseTraditional, SystemLanguage::Chinese},
      {"french", SystemLanguage::Japanese, SystemLanguage::English},
  };
  for (const Case& c : cases) {
    layer->SetAnswer(1402, c.answer);
    // Must be set before the reading, which falls back to it during the call. Changing it from row
    // to row also shows that no earlier result is kept.
    rt().Service<DeviceFactsStandIn>().language = c.device;
    // The streamed text identifies the failing row; (none) keeps a missing answer apart from the
    // empty one.
    EXPECT_EQ(YxChannelUtils::GetLanguageByChannel(), c.expected) << c.answer.value_or("(none)");
  }
}

// What ends the asking is an answer, not the first request: a missing answer is passed on and
// asked for again, while an empty one counts, is turned into "unknown" and is kept.
TEST_F(NativeCallsTest, ChannelNameAndDeviceTypeAreAskedOncePerRunOnceAnswered) {
  layer->SetAnswer(126, std::nullopt);
  EXPECT_EQ(YxUtils::GetChannelName(), std::nullopt);
  layer->SetAnswer(126, "");
  EXPECT_EQ(YxUtils::GetChannelName(), "unknown");
  // Arrives too late: "unknown" is already kept, so this answer is not asked for.
  layer->SetAnswer(126, "KESU");
  EXPECT_EQ(YxUtils::GetChannelName(), "unknown");
  // Two requests for three readings: the one left unanswered and the one answered with empty text.
  EXPECT_EQ(layer->CallsWithCode(126).size(), 2u);

  layer->SetAnswer(33, "phone");
  EXPECT_EQ(YxUtils::GetDeviceType(), "phone");
  // A different answer is needed to see that the first was kept; with phone again, both behaviours
  // would look the same.
  layer->SetAnswer(33, "tablet");
  EXPECT_EQ(YxUtils::GetDeviceType(), "phone");
  EXPECT_EQ(layer->CallsWithCode(33).size(), 1u);
}

// Code 105 is asked first, and 112 only if 105 answers with empty text. No answer under 105 ends
// the search with no id, even though 112 could supply one.
TEST_F(NativeCallsTest, DeviceIdFallsBackToTheSecondIdOnlyForAnEmptyFirstAnswer) {
  layer->SetAnswer(105, "");
  layer->SetAnswer(112, "");
  EXPECT_EQ(YxUtils::GetDeviceUID(), "");
  layer->SetAnswer(112, "vendor");
  EXPECT_EQ(YxUtils::GetDeviceUID(), "vendor");
  layer->SetAnswer(105, std::nullopt);
  // The two readings above have already asked 112, so without clearing, the check below would find
  // those calls.
  layer->ClearCalls();
  EXPECT_EQ(YxUtils::GetDeviceUID(), std::nullopt);
  EXPECT_TRUE(layer->CallsWithCode(112).empty());
  // 112 still answers vendor here, so getting ad-id shows both that the first id wins and that no
  // earlier result was kept.
  layer->SetAnswer(105, "ad-id");
  EXPECT_EQ(YxUtils::GetDeviceUID(), "ad-id");
}

}  // namespace
