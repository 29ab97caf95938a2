#pragma once
// The platform features the game asks of the native layer, one static operation each: it
// composes the parameter text, sends one action code through the bridge and, for a query,
// reads the answer. Queries answer none when the native layer gave no answer.
//
// Parameter texts whose fields come from callers are refused (error logged, nothing sent)
// when a field holds the separator of its action; see native_params.h.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/native/native_action_codes.h"
#include "framework/native/native_bridge.h"

class YxUtilsNativeServices {
 public:
  static constexpr const char* kFirstPlayKey = "isFirstPlay";

  // --- links, e-mail and photo sharing ---
  // Action 1: the url trimmed of white space, then "|||1" when openInApp.
  static void OpenURL(std::string_view url, bool openInApp);
  // Action 2: the four fields joined by "|" (empty fields keep their place).
  static void SendEMail(std::string_view toAddress, std::string_view subject, std::string_view content,
                        std::string_view attachment);
  // Action 2 with the caller's own four-field text, unchanged.
  static void SendEMail(std::string_view allInOne);
  // Action 8: socialId|photoFileName|description.
  static void SocialUploadPhoto(std::string_view photoFileName, std::string_view description,
                                std::string_view socialId);
  static void SharePhoto(std::string_view photoFileName, std::string_view description, std::string_view socialId);
  // SharePhoto with an empty socialId; URL and hashTag are not passed on this platform.
  static void RichSharePhoto(std::string_view photoFileName, std::string_view description, std::string_view URL,
                             std::string_view hashTag);

  // --- native message boxes ---
  // Action 7 with tag -1 and no callback: this clears the pending callback.
  static void ShowMessageBox(std::string_view titleAndMessage);
  static void ShowMessageBox(std::string_view title, std::string_view message);
  // Action 3; the answer "Y" or "N" reaches `callback` with `callbackTag`.
  static void ShowMessageBoxYesNo(std::string_view titleAndMessage, int callbackTag,
                                  YxUtilsBridge::OnActionCallbackDelegate callback);
  static void ShowMessageBoxYesNo(std::string_view title, std::string_view message, int callbackTag,
                                  YxUtilsBridge::OnActionCallbackDelegate callback);

  // --- app and device facts ---
  static std::optional<std::string> GetThisAppVerName();  // 18
  static std::optional<std::string> GetAppBundleID();     // 73
  // The channel name, asked (126) once per run; an empty answer reads "unknown" from then on.
  // None while the native layer gives no answer (asked again next time).
  static std::optional<std::string> GetChannelName();
  // The device type, asked (33) once per run; none while no answer came.
  static std::optional<std::string> GetDeviceType();
  // 105; when that answers the empty text, the answer of 112.
  static std::optional<std::string> GetDeviceUID();
  static std::optional<std::string> GetDeviceOSFullname();          // 106
  static std::optional<std::string> GetQuillmarkStyleDeviceType();  // 107
  static std::optional<std::string> GetLocaleCountryCode();         // 134
  // 151 read as a whole number; no answer, or one that is not a whole number, reads NotInReview.
  static YxUtilsActionCodes::ReviewStatus IsInReviewStatus();
  // Fixed answers on this platform.
  static bool IsIPhone() { return false; }
  static bool IsIPad() { return false; }
  static bool IsIPhone5() { return false; }
  static bool IsIosLowPerformanceDevice() { return false; }
  static bool IsIosLowPerformanceDeviceIPad2() { return false; }
  static bool IsIosLowPerformanceDeviceIPad2Mini1() { return false; }
  static bool IsIosRetina() { return false; }
  static bool HasIDFA() { return false; }
  static bool IsAuditPackage() { return false; }
  static float getIOSDisplayScaleTimes() { return 1.0f; }
  static float GetDeviceOSVersion() { return 0.0f; }

  // --- network ---
  static bool IsNetworkAvailable();      // 64 answers "Y"
  static bool IsWifiNetworkAvailable();  // 104 answers "Y"

  // --- analytics ---
  // Action 43: eventId, then "," and each value in order.
  static void AnalyticsEvent(std::string_view eventId, const std::vector<std::string>& values);

  // --- dialog prompts ---
  static void ShowAwardDialog(std::string_view thisAppId, std::string_view url);      // 29
  static void ShowForParentDialog(std::string_view thisAppId, std::string_view url);  // 63

  // --- rating ---
  // Action 23 when prompt, else 22: title,msg,rateUrl,flag.
  static void CallRating(bool prompt, std::string_view title, std::string_view msg, std::string_view rateUrl,
                         bool bnewVersionRateAgain);
  static void FirstTimeRating(std::string_view title, std::string_view msg, std::string_view rateUrl);
  static void SetRateClickCallbackEnabled(bool enabled);  // 86
  static void RateDoRating(std::string_view rateUrl);     // 88: ",," + rateUrl

  // --- more-games button and dialog ---
  // Action 19: x,y,w,h,textColor,thisAppId,defUrl,flag.
  static void ShowMoreGameButton(int x, int y, int w, int h, std::string_view thisAppId, std::string_view defUrl,
                                 char textColor, bool clickCallback);
  static void HideMoreGameButton();                                 // 20
  static void RequestMoreGameData();                                // 144
  static void SetMoreGameDialogClickCallbackEnabled(bool enabled);  // 83
  static void MoreGameDialogClickContinue();                        // 85
  // Nothing on this platform.
  static void ShowMoreGame() {}
  static void HideMoreGame() {}
  static void ShowPromoteInter() {}

  // --- interstitial extras ---
  static void ShowAdsFullScreen();                          // 42
  static void FullAdParentControlPass(bool didPass);        // 82
  static void SetUseReplacementInterstitial(bool enabled);  // 143
  // An interstitial on a press of the play button: at most one per run, never on the first
  // press in the life of the installation ("isFirstPlay"), presses within 3 s ignored.
  static void ShowFullAdOnPlayButton();

  // --- feed list ---
  // Action 139: the four numbers with two decimals, joined by "|||".
  static void ShowFeedList(float x, float y, float width, float height);
  static void HideFeedList();  // 140

  // --- platform leaderboards and achievements ---
  static void GameCenterLogin();            // 58
  static void GameCenterShowLeaderBoard();  // 59
  static void GameCenterShowAchievement();  // 60
  static void GameCenterSubmitScore(std::int64_t score, std::string_view category);      // 61
  static void GameCenterSubmitAchievement(float percent, std::string_view achievement);  // 62

  // --- offerwall ---
  static void ShowOfferwall();                  // 92
  static void CheckOfferwallRewardOnStartup();  // 96
  static bool IsOfferwallReady();               // 93 answers "1"
  static int GetOnOfferwallCallbackInvokeListCount();

  // --- notifications ---
  static void RegisterNotification();        // 123
  static void ClearAllLocalNotifications();  // 49
  // Nothing on this platform.
  static void AddLocalNotification(std::string_view /*notifiText*/, float /*waitSecond*/, bool /*clearAllNotifi*/,
                                   std::string_view /*soundFileName*/) {}
  static void AddCommonLocalNotifications(std::string_view /*morrowMsg*/, std::string_view /*day357Msg*/,
                                          std::string_view /*day468Msg*/) {}

  // --- permissions ---
  static bool CheckPermission(std::string_view permission);  // 6000 answers "Y"
  // 6001; the decision comes back as incoming 6002 (OnRequestCameraPermissionCallback).
  static void RequestCameraPermission();

  // --- consent, haptics, sign-in button and camera overlay ---
  static void setGDPRAdsConsent(bool consent);  // 132
  static void PlayUIImpactFeedback(int type);   // 133
  static void ShowPeldraSignInButton();         // 115
  static void HidePeldraSignInButton();         // 116
  // Action 30 (callback call): topFileName|flags...|otherParams.
  static void ShowARCamera(int callbackTag, std::string_view topFileName, bool topTouchAble, bool topFullscreen,
                           bool bgTouchAble, bool bgFullscreen, YxUtilsBridge::OnActionCallbackDelegate callback,
                           bool cameraFrame, std::string_view otherParams);

  // --- saving to the photo album ---
  // Writes `bytes` as "<yyyyMMddHHmmss><extension>" (with "_1", "_2", ... before the extension
  // when a file of that second exists) into the album folder the native layer names for
  // `folderName` (5), then tells the native layer (17 with the path, then 34). The written
  // path; none, with nothing told, when the folder or the file fails. Encoding a texture
  // into PNG bytes for it is the caller's.
  static std::optional<std::string> SavePictureToSystemAlbum(std::span<const std::uint8_t> bytes,
                                                             std::string_view folderName, std::string_view extension);
  // A byte copy of the file at `path`, as ".gif", into the album named after its folder.
  static std::optional<std::string> SaveGifToSystemAlbum(std::string_view path);
};
