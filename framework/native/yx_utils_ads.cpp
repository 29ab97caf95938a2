/*
 * Turns each ad, more-games and rating request into one action code with a parameter text and
 * sends it through the bridge. Requests with several fields are joined by JoinNativeFields first
 * and are sent only when that gives a text. Queries compare or parse the bridge's optional answer,
 * and the rating requests are handed to the native services. InvokeMoreGameEvent alone sends
 * nothing and raises a bridge event instead.
 */
#include "framework/native/yx_utils_ads.h"

#include <string>

#include "engine/core/log.h"
#include "framework/native/native_bridge.h"
#include "framework/native/native_params.h"
#include "framework/native/native_services.h"
#include "framework/text/text_utils.h"

namespace {

namespace Codes = YxUtilsActionCodes;
namespace Bridge = YxUtilsBridge;

}  // namespace

// The order of the fields is the message format. For example, id "a1", size 'b', x 0 and y 50 give
// "b,0,50,0,0,a1,0,0". An id that holds a comma would shift the fields after it, so the join
// refuses it and nothing is sent.
void YxUtilsAds::ShowAds(std::string_view adsId, char adSize, int x, int y) {
  // Named strings keep the digits alive until the joined text has been built.
  const std::string xs = std::to_string(x), ys = std::to_string(y);
  if (const auto param = JoinNativeFields("YxUtils.ShowAds", ",",
                                          {{"size", std::string_view(&adSize, 1)},
                                           {"x", xs},
                                           {"y", ys},
                                           {"width", "0"},
                                           {"height", "0"},
                                           {"ad unit id", adsId},
                                           {"field", "0"},
                                           {"field", "0"}}))
    Bridge::CallAction_Void(Codes::_ACTION_VOID_SHOW_ADS, *param);
}

void YxUtilsAds::HideAds() { Bridge::CallAction_Void(Codes::_ACTION_VOID_HIDE_ADS, ""); }

bool YxUtilsAds::IsAdsVisible() {
  // No answer compares unequal to "Y" and so reads as not visible.
  return Bridge::CallAction_Retstr(Codes::_ACTION_RETSTR_ADS_VISIBLE, "") == Bridge::ACTION_RESULT_YES;
}

bool YxUtilsAds::IsAdsReallyVisible() {
  return Bridge::CallAction_Retstr(Codes::_ACTION_RETSTR_ADS_REALLY_VISIBLE, "") == Bridge::ACTION_RESULT_YES;
}

// The view covers exactly one character of the parameter and has no terminating zero, so it is
// valid only during this call.
eng::Vec2 YxUtilsAds::GetAdsRealSize(char adSize) {
  const std::optional<std::string> answer =
      Bridge::CallAction_Retstr(Codes::_ACTION_RETSTR_GET_ADS_REAL_SIZE, std::string_view(&adSize, 1));
  return answer ? YxUtilsText::ParsePositionString(*answer) : eng::Vec2(0.0f);
}

// The id is the whole parameter text, so there is no separator to check for.
void YxUtilsAds::PrepareAdsFullScreen(std::string_view interstitialId) {
  Bridge::CallAction_Void(Codes::_ACTION_VOID_PREPARE_ADS_FULLSCREEN, interstitialId);
}

void YxUtilsAds::ShowFullAd(YxUtilsActionCodes::FullAdLocation location) {
  // The enum's number is what is sent, so renumbering FullAdLocation would change the message.
  Bridge::CallAction_Void(Codes::ACTION_VOID_FULLAD, std::to_string(static_cast<int>(location)));
}

void YxUtilsAds::ShowVenkoCrossInterstitial() { Bridge::CallAction_Void(Codes::_ACTION_VOID_VENKO_CROSS_INTERSTITIAL, ""); }

// The first field is empty but keeps its place: app id "77" gives ",0,77".
void YxUtilsAds::UpdateMoreGameData(std::string_view thisAppId) {
  if (const auto param = JoinNativeFields("YxUtils.UpdateMoreGameData", ",",
                                          {{"field", ""}, {"field", "0"}, {"app id", thisAppId}}))
    Bridge::CallAction_Void(Codes::_ACTION_VOID_MOREGAME_UPDATE, *param);
}

// A comma in either field, for example in the url's query part, makes the join refuse the text,
// and no dialog is requested.
void YxUtilsAds::ShowMoreGameDialog(std::string_view thisAppId, std::string_view defUrl) {
  if (const auto param = JoinNativeFields("YxUtils.ShowMoreGameDialog", ",",
                                          {{"app id", thisAppId}, {"default url", defUrl}}))
    Bridge::CallAction_Void(Codes::_ACTION_VOID_MOREGAME_SHOW_DIALOG, *param);
}

bool YxUtilsAds::IsMoreGameEnabled() {
  // An unset optional differs from "0", so the missing answer comes out as true here, the opposite
  // of the "Y" queries above.
  return Bridge::CallAction_Retstr(Codes::_ACTION_RETSTR_GET_MOREGAME_ENABLED, "") != "0";
}

// The caller's text goes out unchanged and without a separator check; the same holds for
// ReportMoreGameClick.
void YxUtilsAds::ReportMoreGameShow(std::string_view param) {
  Bridge::CallAction_Void(Codes::_ACTION_VOID_MOREGAME_BUTTON_SHOW, param);
}

void YxUtilsAds::ReportMoreGameClick(std::string_view param) {
  Bridge::CallAction_Void(Codes::_ACTION_VOID_MOREGAME_BUTTON_CLICK, param);
}

void YxUtilsAds::CheckRatingOnStartup(std::string_view title, std::string_view msg, std::string_view rateUrl,
                                      bool bnewVersionRateAgain) {
  // The leading false picks action 22; PromptForRating passes true for 23 with the same fields.
  YxUtilsNativeServices::CallRating(false, title, msg, rateUrl, bnewVersionRateAgain);
}

void YxUtilsAds::PromptForRating(std::string_view title, std::string_view msg, std::string_view rateUrl,
                                 bool bnewVersionRateAgain) {
  YxUtilsNativeServices::CallRating(true, title, msg, rateUrl, bnewVersionRateAgain);
}

// Exactly one of the two events is raised per call, on the calling side of the bridge.
void YxUtilsAds::InvokeMoreGameEvent(bool isShow) {
  if (isShow)
    Bridge::OnMoreGameShow().Raise();
  else
    Bridge::OnMoreGameHide().Raise();
}
