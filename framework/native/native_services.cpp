/*
 * Turns requests of the game into an action code and one parameter text, and hands both to the
 * bridge. Calls with several fields go mostly through SendJoined, which sends nothing when a field
 * holds the action's separator. Message boxes and the camera overlay use the bridge's callback
 * call instead, and since the bridge keeps a single pending callback, each such call replaces the
 * one before. Overloads that take one ready-made text pass it on without a separator check. No
 * state is kept here.
 */
#include "framework/native/native_services.h"


#include "framework/native/native_params.h"

namespace {

namespace Codes = YxUtilsActionCodes;
namespace Bridge = YxUtilsBridge;

void Send(int code, std::string_view param = {}) { Bridge::CallAction_Void(code, param); }

// Sends the joined fields, or nothing when a field holds the separator.
void SendJoined(int code, std::string_view operation, std::string_view separator,
                std::initializer_list<NativeField> fields) {
  // JoinNativeFields has already logged the refusal, so there is nothing to report here.
  if (const std::optional<std::string> param = JoinNativeFields(operation, separator, fields))
    Bridge::CallAction_Void(code, *param);
}

// Returns a view into the given text, not a copy. In " a b\n" the first kept character is at 1 and
// the last at 3, so the length is 3 and "a b" remains. Text of white space alone needs the early
// return, as there is no begin to count from.
std::string_view TrimWhiteSpace(std::string_view text) {
  constexpr std::string_view kWhite = " \t\n\v\f\r";
  const std::size_t begin = text.find_first_not_of(kWhite);
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(kWhite) - begin + 1);
}

}  // namespace

// --- links, e-mail and photo sharing ---

void YxUtilsNativeServices::OpenURL(std::string_view url, bool openInApp) {
  // Only the outer white space goes; an empty result is still sent. With openInApp the text is
  // "url|||1", otherwise the url alone with no separator after it.
  const std::string_view trimmed = TrimWhiteSpace(url);
  if (openInApp)
    SendJoined(Codes::ACTION_VOID_OPENURL, "YxUtils.OpenURL", "|||", {{"url", trimmed}, {"flag", "1"}});
  else
    SendJoined(Codes::ACTION_VOID_OPENURL, "YxUtils.OpenURL", "|||", {{"url", trimmed}});
}

void YxUtilsNativeServices::SendEMail(std::string_view toAddress, std::string_view subject, std::string_view content,
                                      std::string_view attachment) {
  // A "|" in any field, the content included, stops the whole mail. An empty attachment keeps its
  // place, so the text then ends in "|".
  SendJoined(Codes::ACTION_VOID_SENDMAIL, "YxUtils.SendEMail", "|",
             {{"address", toAddress}, {"subject", subject}, {"content", content}, {"attachment", attachment}});
}

// The caller has joined the fields already, so a stray "|" inside one of them is not noticed here.
void YxUtilsNativeServices::SendEMail(std::string_view allInOne) { Send(Codes::ACTION_VOID_SENDMAIL, allInOne); }

void YxUtilsNativeServices::SocialUploadPhoto(std::string_view photoFileName, std::string_view description,
                                              std::string_view socialId) {
  // The social id comes first in the text although it is the last argument.
  SendJoined(Codes::ACTION_VOID_UPLOAD_PHOTO_SOCIAL, "YxUtils.SocialUploadPhoto", "|",
             {{"social id", socialId}, {"photo file name", photoFileName}, {"description", description}});
}

void YxUtilsNativeServices::SharePhoto(std::string_view photoFileName, std::string_view description,
                                       std::string_view socialId) {
  SocialUploadPhoto(photoFileName, description, socialId);
}

void YxUtilsNativeServices::RichSharePhoto(std::string_view photoFileName, std::string_view description,
                                           std::string_view /*URL*/, std::string_view /*hashTag*/) {
  // The URL and the hash tag are not sent. The empty social id keeps its place: photo "p.png" with
  // description "hi" gives "|p.png|hi".
  SharePhoto(photoFileName, description, "");
}

// --- native message boxes ---

void YxUtilsNativeServices::ShowMessageBox(std::string_view titleAndMessage) {
  // The null callback clears the pending one, so an earlier question still waiting for its answer
  // loses its callback.
  Bridge::CallAction_Void_Callback(Codes::ACTION_VOID_CALLBACK_DIALOG_OK, -1, titleAndMessage, nullptr);
}

void YxUtilsNativeServices::ShowMessageBox(std::string_view title, std::string_view message) {
  // The joined text picks the one-argument overload, which does the sending.
  if (const auto param = JoinNativeFields("YxUtils.ShowMessageBox", "|", {{"title", title}, {"message", message}}))
    ShowMessageBox(*param);
}

// callbackTag comes back with the answer, so one callback can serve several questions by telling
// their tags apart.
void YxUtilsNativeServices::ShowMessageBoxYesNo(std::string_view titleAndMessage, int callbackTag,
                                                YxUtilsBridge::OnActionCallbackDelegate callback) {
  Bridge::CallAction_Void_Callback(Codes::ACTION_VOID_CALLBACK_DIALOG_YESNO, callbackTag, titleAndMessage,
                                   std::move(callback));
}

void YxUtilsNativeServices::ShowMessageBoxYesNo(std::string_view title, std::string_view message, int callbackTag,
                                                YxUtilsBridge::OnActionCallbackDelegate callback) {
  // When a field is refused, the callback is neither stored nor called, and a callback already
  // pending stays in place.
  if (const auto param =
          JoinNativeFields("YxUtils.ShowMessageBoxYesNo", "|", {{"title", title}, {"message", message}}))
    ShowMessageBoxYesNo(*param, callbackTag, std::move(callback));
}

// --- analytics and dialog prompts ---

void YxUtilsNativeServices::AnalyticsEvent(std::string_view eventId, const std::vector<std::string>& values) {
  // Joining a single field returns it unchanged, so this call serves only as the separator check.
  // The number of values is known only at run time and cannot fill one initializer list, hence the
  // check field by field.
  if (!JoinNativeFields("YxUtils.AnalyticsEvent", ",", {{"event id", eventId}})) return;
  std::string param(eventId);
  for (const std::string& value : values) {
    // Returns before anything is sent, so one bad value drops the whole event. Id "level" with
    // values "3" and "win" gives "level,3,win"; with no values the id goes alone.
    if (!JoinNativeFields("YxUtils.AnalyticsEvent", ",", {{"value", value}})) return;
    param += ',';
    param += value;
  }
  Send(Codes::ACTION_VOID_ANALYTICS, param);
}

void YxUtilsNativeServices::ShowAwardDialog(std::string_view thisAppId, std::string_view url) {
  SendJoined(Codes::ACTION_VOID_AWARD_SHOW_DIALOG, "YxUtils.ShowAwardDialog", "|",
             {{"app id", thisAppId}, {"url", url}});
}

void YxUtilsNativeServices::ShowForParentDialog(std::string_view thisAppId, std::string_view url) {
  SendJoined(Codes::_ACTION_VOID_FORPARENTS_SHOW_DIALOG, "YxUtils.ShowForParentDialog", "|",
             {{"app id", thisAppId}, {"url", url}});
}

// --- rating ---

void YxUtilsNativeServices::CallRating(bool prompt, std::string_view title, std::string_view msg,
                                       std::string_view rateUrl, bool bnewVersionRateAgain) {
  // prompt changes only the action code; the fields are the same for both. The separator is a
  // comma, so a title or message with a comma in it stops the call.
  SendJoined(prompt ? Codes::_ACTION_VOID_RATE_PROMPT : Codes::_ACTION_VOID_RATE_CHECK_ONSTARTUP,
             "YxUtils.CallRating", ",",
             {{"title", title}, {"message", msg}, {"rate url", rateUrl}, {"flag", NativeFlag(bnewVersionRateAgain)}});
}

void YxUtilsNativeServices::FirstTimeRating(std::string_view title, std::string_view msg, std::string_view rateUrl) {
  // Uses the startup check code, not the prompt, and sends the last flag as "0".
  CallRating(false, title, msg, rateUrl, false);
}

void YxUtilsNativeServices::SetRateClickCallbackEnabled(bool enabled) {
  Send(Codes::_ACTION_VOID_RATE_SET_CLICK_CALLBACK, NativeFlag(enabled));
}

void YxUtilsNativeServices::RateDoRating(std::string_view rateUrl) {
  // The empty title and message keep the rate url in third place, as in CallRating: ",,url".
  SendJoined(Codes::_ACTION_VOID_RATE_DO_RATING, "YxUtils.RateDoRating", ",",
             {{"title", ""}, {"message", ""}, {"rate url", rateUrl}});
}

// --- more-games button and dialog ---

void YxUtilsNativeServices::ShowMoreGameButton(int x, int y, int w, int h, std::string_view thisAppId,
                                               std::string_view defUrl, char textColor, bool clickCallback) {
  // NativeField holds views, so the number texts live in locals that last until the call is done.
  const std::string xs = std::to_string(x), ys = std::to_string(y), ws = std::to_string(w), hs = std::to_string(h);
  // textColor goes as a view of exactly one character, since a lone char has no terminator.
  // Position 10, 20, size 100, 40 and colour 'r' give "10,20,100,40,r," followed by the app id,
  // the default url and the flag.
  SendJoined(Codes::_ACTION_VOID_MOREGAME_SHOW_BUTTON, "YxUtils.ShowMoreGameButton", ",",
             {{"x", xs},
              {"y", ys},
              {"width", ws},
              {"height", hs},
              {"text colour", std::string_view(&textColor, 1)},
              {"app id", thisAppId},
              {"default url", defUrl},
              {"flag", NativeFlag(clickCallback)}});
}

void YxUtilsNativeServices::HideMoreGameButton() { Send(Codes::_ACTION_VOID_MOREGAME_HIDE_BUTTON); }
void YxUtilsNativeServices::RequestMoreGameData() { Send(Codes::_ACTION_VOID_CALLBACK_MOREGAME_DATA_READY); }
void YxUtilsNativeServices::SetMoreGameDialogClickCallbackEnabled(bool enabled) {
  Send(Codes::_ACTION_VOID_MOREGAME_DIALOG_SET_CLICK_CALLBACK, NativeFlag(enabled));
}
void YxUtilsNativeServices::MoreGameDialogClickContinue() { Send(Codes::_ACTION_VOID_MOREGAME_DIALOG_CLICK_CONTINUE); }

// --- interstitial extras ---

void YxUtilsNativeServices::ShowAdsFullScreen() { Send(Codes::_ACTION_VOID_SHOW_ADS_FULLSCREEN); }
void YxUtilsNativeServices::FullAdParentControlPass(bool didPass) {
  Send(Codes::_ACTION_VOID_CB_PARENTCONTROL_RESULT, NativeFlag(didPass));
}
void YxUtilsNativeServices::SetUseReplacementInterstitial(bool enabled) {
  Send(Codes::_ACTION_VOID_USE_REPLACEMENT_INTERSTITIAL, NativeFlag(enabled));
}

// --- feed list ---

void YxUtilsNativeServices::ShowFeedList(float x, float y, float width, float height) {
  // Formatted numbers cannot hold "|||", so they are joined directly without the check. For 0,
  // 10.5, 320 and 50 the text is "0.00|||10.50|||320.00|||50.00".
  Send(Codes::_ACTION_VOID_SHOW_FEEDLIST,
       TwoDecimals(x) + "|||" + TwoDecimals(y) + "|||" + TwoDecimals(width) + "|||" + TwoDecimals(height));
}
void YxUtilsNativeServices::HideFeedList() { Send(Codes::_ACTION_VOID_HIDE_FEEDLIST); }

// --- platform leaderboards and achievements ---

void YxUtilsNativeServices::GameCenterLogin() { Send(Codes::_ACTION_VOID_GAMECENTER_LOGIN); }
void YxUtilsNativeServices::GameCenterShowLeaderBoard() { Send(Codes::_ACTION_VOID_GAMECENTER_SHOW_LEADERBOARD); }
void YxUtilsNativeServices::GameCenterShowAchievement() { Send(Codes::_ACTION_VOID_GAMECENTER_SHOW_ACHIEVEMENT); }

void YxUtilsNativeServices::GameCenterSubmitScore(std::int64_t score, std::string_view category) {
  // The score is written in full 64-bit range, never narrowed to int.
  const std::string score_text = std::to_string(score);
  SendJoined(Codes::_ACTION_VOID_GAMECENTER_SUBMIT_SCORE, "YxUtils.GameCenterSubmitScore", ",",
             {{"score", score_text}, {"category", category}});
}

void YxUtilsNativeServices::GameCenterSubmitAchievement(float percent, std::string_view achievement) {
  // Two decimals are kept, so 33.333 goes out as "33.33" and smaller steps are lost.
  const std::string percent_text = TwoDecimals(percent);
  SendJoined(Codes::_ACTION_VOID_GAMECENTER_SUBMIT_ACHIEVEMENT, "YxUtils.GameCenterSubmitAchievement", ",",
             {{"percent", percent_text}, {"achievement", achievement}});
}

// --- offerwall and notifications ---

void YxUtilsNativeServices::ShowOfferwall() { Send(Codes::_ACTION_VOID_SHOW_OFFERWALL); }
void YxUtilsNativeServices::CheckOfferwallRewardOnStartup() { Send(Codes::_ACTION_VOID_CHECK_OFFERWALL_REWARD); }
int YxUtilsNativeServices::GetOnOfferwallCallbackInvokeListCount() {
  // No counter is kept here; the bridge's event is asked on every call and its count converted to
  // int.
  return static_cast<int>(Bridge::OnOfferwallCallback().Count());
}
void YxUtilsNativeServices::RegisterNotification() { Send(Codes::ACTION_VOID_REGISTER_NOFITIFCATION); }
void YxUtilsNativeServices::ClearAllLocalNotifications() { Send(Codes::_ACTION_VOID_LOCAL_NOTIFI_CLEARALL); }

// --- permissions, consent, haptics, sign-in button and camera overlay ---

void YxUtilsNativeServices::RequestCameraPermission() {
  // Sent as a one-way call, so a pending callback is left untouched.
  Send(Codes::_ACTION_VOID_REQUEST_PERMISSION, "android.permission.CAMERA");
}
void YxUtilsNativeServices::setGDPRAdsConsent(bool consent) {
  Send(Codes::_ACTION_VOID_GDPR_AD_STATUS, NativeFlag(consent));
}
void YxUtilsNativeServices::PlayUIImpactFeedback(int type) {
  // The number is not range-checked here; -1 would go out as "-1".
  Send(Codes::_ACTION_VOID_UI_IMPACT_FEEDBACK, std::to_string(type));
}
void YxUtilsNativeServices::ShowPeldraSignInButton() { Send(Codes::_ACTION_VOID_SHOW_PELDRA_SIGNIN_BUTTON); }
void YxUtilsNativeServices::HidePeldraSignInButton() { Send(Codes::_ACTION_VOID_HIDE_PELDRA_SIGNIN_BUTTON); }

// In the text cameraFrame stands before otherParams and after the four touch and fullscreen flags.
// File "top.png", flags true, false, true, false, cameraFrame true and the tail "a|b" give
// "top.png|1|0|1|0|1|a|b".
void YxUtilsNativeServices::ShowARCamera(int callbackTag, std::string_view topFileName, bool topTouchAble,
                                         bool topFullscreen, bool bgTouchAble, bool bgFullscreen,
                                         YxUtilsBridge::OnActionCallbackDelegate callback, bool cameraFrame,
                                         std::string_view otherParams) {
  // otherParams is the caller's own tail of "|"-joined fields, passed as it is.
  const auto head = JoinNativeFields("YxUtils.ShowARCamera", "|",
                                     {{"top file name", topFileName},
                                      {"flag", NativeFlag(topTouchAble)},
                                      {"flag", NativeFlag(topFullscreen)},
                                      {"flag", NativeFlag(bgTouchAble)},
                                      {"flag", NativeFlag(bgFullscreen)},
                                      {"flag", NativeFlag(cameraFrame)}});
  // Only the file name can fail the check, as the flags are "0" or "1". Leaving here keeps the
  // earlier pending callback, and the new one is never called.
  if (!head) return;
  // The tail is joined outside the check because it may hold "|" itself. An empty tail still
  // leaves the final "|" in the text.
  Bridge::CallAction_Void_Callback(Codes::_ACTION_VOID_CALLBACK_ARCAMERA, callbackTag,
                                   *head + "|" + std::string(otherParams), std::move(callback));
}
