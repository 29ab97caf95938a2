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

namespace YxUtilsNativeServices {
inline constexpr const char* kFirstPlayKey = "isFirstPlay";

// --- links, e-mail and photo sharing ---
// Action 1: the url trimmed of white space, then "|||1" when openInApp.
void OpenURL(std::string_view url, bool openInApp);
// Action 2: the four fields joined by "|" (empty fields keep their place).
void SendEMail(std::string_view toAddress, std::string_view subject, std::string_view content,
               std::string_view attachment);
// Action 2 with the caller's own four-field text, unchanged.
void SendEMail(std::string_view allInOne);
// Action 8: socialId|photoFileName|description.
void SocialUploadPhoto(std::string_view photoFileName, std::string_view description,
                       std::string_view socialId);
void SharePhoto(std::string_view photoFileName, std::string_view description, std::string_view socialId);
// SharePhoto with an empty socialId; URL and hashTag are not passed on this platform.
void RichSharePhoto(std::string_view photoFileName, std::string_view description, std::string_view URL,
                    std::string_view hashTag);

// --- native message boxes ---
// Action 7 with tag -1 and no callback: this clears the pending callback.
void ShowMessageBox(std::string_view titleAndMessage);
void ShowMessageBox(std::string_view title, std::string_view message);
// Action 3; the answer "Y" or "N" reaches `callback` with `callbackTag`.
void ShowMessageBoxYesNo(std::string_view titleAndMessage, int callbackTag,
                         YxUtilsBridge::OnActionCallbackDelegate callback);
void ShowMessageBoxYesNo(std::string_view title, std::string_view message, int callbackTag,
                         YxUtilsBridge::OnActionCallbackDelegate callback);

// --- app and device facts ---
std::optional<std::string> GetThisAppVerName();  // 18
std::optional<std::string> GetAppBundleID();     // 73
// The channel name, asked (126) once per run; an empty answer reads "unknown" from then on.
// None while the native layer gives no answer (asked again next time).
std::optional<std::string> GetChannelName();
// The device type, asked (33) once per run; none while no answer came.
std::optional<std::string> GetDeviceType();
// 105; when that answers the empty text, the answer of 112.
std::optional<std::string> GetDeviceUID();
std::optional<std::string> GetDeviceOSFullname();          // 106
std::optional<std::string> GetQuillmarkStyleDeviceType();  // 107
std::optional<std::string> GetLocaleCountryCode();         // 134
// 151 read as a whole number; no answer, or one that is not a whole number, reads NotInReview.
YxUtilsActionCodes::ReviewStatus IsInReviewStatus();
// Fixed answers on this platform.
inline bool IsIPhone() { return false; }
inline bool IsIPad() { return false; }
inline bool IsIPhone5() { return false; }
inline bool IsIosLowPerformanceDevice() { return false; }
inline bool IsIosLowPerformanceDeviceIPad2() { return false; }
inline bool IsIosLowPerformanceDeviceIPad2Mini1() { return false; }
inline bool IsIosRetina() { return false; }
inline bool HasIDFA() { return false; }
inline bool IsAuditPackage() { return false; }
inline float getIOSDisplayScaleTimes() { return 1.0f; }
inline float GetDeviceOSVersion() { return 0.0f; }

// --- network ---
bool IsNetworkAvailable();      // 64 answers "Y"
bool IsWifiNetworkAvailable();  // 104 answers "Y"

// --- analytics ---
// Action 43: eventId, then "," and each value in order.
void AnalyticsEvent(std::string_view eventId, const std::vector<std::string>& values);

// --- dialog prompts ---
void ShowAwardDialog(std::string_view thisAppId, std::string_view url);      // 29
void ShowForParentDialog(std::string_view thisAppId, std::string_view url);  // 63

// --- rating ---
// Action 23 when prompt, else 22: title,msg,rateUrl,flag.
void CallRating(bool prompt, std::string_view title, std::string_view msg, std::string_view rateUrl,
                bool bnewVersionRateAgain);
void FirstTimeRating(std::string_view title, std::string_view msg, std::string_view rateUrl);
void SetRateClickCallbackEnabled(bool enabled);  // 86
void RateDoRating(std::string_view rateUrl);     // 88: ",," + rateUrl

// --- more-games button and dialog ---
// Action 19: x,y,w,h,textColor,thisAppId,defUrl,flag.
void ShowMoreGameButton(int x, int y, int w, int h, std::string_view thisAppId, std::string_view defUrl,
                        char textColor, bool clickCallback);
void HideMoreGameButton();                                 // 20
void RequestMoreGameData();                                // 144
void SetMoreGameDialogClickCallbackEnabled(bool enabled);  // 83
void MoreGameDialogClickContinue();                        // 85
// Nothing on this platform.
inline void ShowMoreGame() {}
inline void HideMoreGame() {}
inline void ShowPromoteInter() {}

// --- interstitial extras ---
void ShowAdsFullScreen();                          // 42
void FullAdParentControlPass(bool didPass);        // 82
void SetUseReplacementInterstitial(bool enabled);  // 143
// An interstitial on a press of the play button: at most one per run, never on the first
// press in the life of the installation ("isFirstPlay"), presses within 3 s ignored.
void ShowFullAdOnPlayButton();

// --- feed list ---
// Action 139: the four numbers with two decimals, joined by "|||".
void ShowFeedList(float x, float y, float width, float height);
void HideFeedList();  // 140

// --- platform leaderboards and achievements ---
void GameCenterLogin();            // 58
void GameCenterShowLeaderBoard();  // 59
void GameCenterShowAchievement();  // 60
void GameCenterSubmitScore(std::int64_t score, std::string_view category);      // 61
void GameCenterSubmitAchievement(float percent, std::string_view achievement);  // 62

// --- offerwall ---
void ShowOfferwall();                  // 92
void CheckOfferwallRewardOnStartup();  // 96
bool IsOfferwallReady();               // 93 answers "1"
int GetOnOfferwallCallbackInvokeListCount();

// --- notifications ---
void RegisterNotification();        // 123
void ClearAllLocalNotifications();  // 49
// Nothing on this platform.
inline void AddLocalNotification(std::string_view /*notifiText*/, float /*waitSecond*/, bool /*clearAllNotifi*/,
                                 std::string_view /*soundFileName*/) {}
inline void AddCommonLocalNotifications(std::string_view /*morrowMsg*/, std::string_view /*day357Msg*/,
                                        std::string_view /*day468Msg*/) {}

// --- permissions ---
bool CheckPermission(std::string_view permission);  // 6000 answers "Y"
// 6001; the decision comes back as incoming 6002 (OnRequestCameraPermissionCallback).
void RequestCameraPermission();

// --- consent, haptics, sign-in button and camera overlay ---
void setGDPRAdsConsent(bool consent);  // 132
void PlayUIImpactFeedback(int type);   // 133
void ShowPeldraSignInButton();         // 115
void HidePeldraSignInButton();         // 116
// Action 30 (callback call): topFileName|flags...|otherParams.
void ShowARCamera(int callbackTag, std::string_view topFileName, bool topTouchAble, bool topFullscreen,
                  bool bgTouchAble, bool bgFullscreen, YxUtilsBridge::OnActionCallbackDelegate callback,
                  bool cameraFrame, std::string_view otherParams);

// --- saving to the photo album ---
// Writes `bytes` as "<yyyyMMddHHmmss><extension>" (with "_1", "_2", ... before the extension
// when a file of that second exists) into the album folder the native layer names for
// `folderName` (5), then tells the native layer (17 with the path, then 34). The written
// path; none, with nothing told, when the folder or the file fails. Encoding a texture
// into PNG bytes for it is the caller's.
std::optional<std::string> SavePictureToSystemAlbum(std::span<const std::uint8_t> bytes,
                                                    std::string_view folderName, std::string_view extension);
// A byte copy of the file at `path`, as ".gif", into the album named after its folder.
std::optional<std::string> SaveGifToSystemAlbum(std::string_view path);
}  // namespace YxUtilsNativeServices
