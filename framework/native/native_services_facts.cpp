// The queries of the native services, and the two facts they keep for the run.
#include "engine/platform/preferences.h"
#include "framework/app/framework_runtime.h"
#include "framework/native/native_callback.h"
#include "framework/native/native_services.h"
#include "framework/utils/yx_utils.h"

namespace {

namespace Codes = YxUtilsActionCodes;
namespace Bridge = YxUtilsBridge;

// Facts that live as long as the run. An unset optional means the native layer has not answered
// yet, while an empty text counts as an answer.
struct NativeFactsState {
  std::optional<std::string> s_deviceType;
  std::optional<std::string> sChannelName;
  // Set once ShowFullAdOnPlayButton has asked for its interstitial. It is not stored, so each new
  // run may ask once more.
  bool mIsShowFullAdOnPlayButtonPlayed = false;
};

NativeFactsState& State() { return FrameworkState<NativeFactsState>(); }

// The answer stays optional, so the callers below can tell "no answer" (none) from an answer that
// is the empty text.
std::optional<std::string> Ask(int code, std::string_view param = {}) { return Bridge::CallAction_Retstr(code, param); }

// An unset optional never equals a text, so a missing answer reads as false without a test of its
// own.
bool AskYes(int code, std::string_view param = {}) { return Ask(code, param) == Bridge::ACTION_RESULT_YES; }

}  // namespace

std::optional<std::string> YxUtilsNativeServices::GetThisAppVerName() {
  return Ask(Codes::ACTION_RETSTR_GET_THISAPP_VERSION_NAME);
}

std::optional<std::string> YxUtilsNativeServices::GetAppBundleID() {
  return Ask(Codes::_ACTION_RETSTR_GET_ANDROID_PACKAGENAME);
}

std::optional<std::string> YxUtilsNativeServices::GetChannelName() {
  NativeFactsState& state = State();
  if (!state.sChannelName) state.sChannelName = Ask(Codes::_ACTION_RETSTR_GET_VENKO_CHANNEL_NAME);
  // Replacing the empty text in the kept state, not just in the returned copy, makes later calls
  // skip the question and get "unknown" too.
  if (state.sChannelName && state.sChannelName->empty()) state.sChannelName = "unknown";
  return state.sChannelName;
}

std::optional<std::string> YxUtilsNativeServices::GetDeviceType() {
  NativeFactsState& state = State();
  // Only a missing answer is asked for again. An empty answer is kept and returned as it is,
  // unlike the channel name.
  if (!state.s_deviceType) state.s_deviceType = Ask(Codes::ACTION_RETSTR_GET_DEVICE_TYPE);
  return state.s_deviceType;
}

std::optional<std::string> YxUtilsNativeServices::GetDeviceUID() {
  std::optional<std::string> first = Ask(Codes::ACTION_RETSTR_GET_IDFA_ORIGINAL);
  // Only an empty first answer leads to the second question. When no answer came at all, none is
  // returned without asking again.
  if (first && first->empty()) return Ask(Codes::ACTION_RETSTR_GET_IDFV_ORIGINAL);
  return first;
}

std::optional<std::string> YxUtilsNativeServices::GetDeviceOSFullname() {
  return Ask(Codes::_ACTION_RETSTR_GET_DEVICE_OS_FULLNAME);
}

std::optional<std::string> YxUtilsNativeServices::GetQuillmarkStyleDeviceType() {
  return Ask(Codes::_ACTION_RETSTR_GET_QUILLMARK_STYLE_DEVICE);
}

std::optional<std::string> YxUtilsNativeServices::GetLocaleCountryCode() {
  return Ask(Codes::_ACTION_RETSTR_LOCALE_COUNTRY_CODE);
}

YxUtilsActionCodes::ReviewStatus YxUtilsNativeServices::IsInReviewStatus() {
  using ReviewStatus = YxUtilsActionCodes::ReviewStatus;
  const std::optional<std::string> answer = Ask(Codes::_ACTION_RETSTR_REVIEW_STATUS);
  // A missing answer returns quietly here. Only an answer that came but does not parse reaches the
  // check and its message.
  if (!answer) return ReviewStatus::NotInReview;
  const std::optional<int> number = ParseDecimalInt(*answer);
  if (!eng::Check(number.has_value(), "YxUtils.IsInReviewStatus: the answer " + QuoteForLog(*answer) +
                                          " is not a whole number; read as not in review"))
    return ReviewStatus::NotInReview;
  return static_cast<ReviewStatus>(*number);
}

bool YxUtilsNativeServices::IsNetworkAvailable() { return AskYes(Codes::_ACTION_RETSTR_CHECK_NETWORK_AVAILABLE); }
bool YxUtilsNativeServices::IsWifiNetworkAvailable() { return AskYes(Codes::_ACTION_RETSTR_CHECK_WIFI_AVAILABLE); }
// This query is compared with "1", not with the "Y" that AskYes expects.
bool YxUtilsNativeServices::IsOfferwallReady() { return Ask(Codes::_ACTION_RETSTR_IS_OFFERWALL_READY) == "1"; }
bool YxUtilsNativeServices::CheckPermission(std::string_view permission) {
  return AskYes(Codes::_ACTION_RETSTR_HAS_PERMISSION, permission);
}

// Example on a new installation: the first press finds no stored key, reads 1, shows nothing and
// stores 0. The next accepted press reads 0, shows the interstitial and sets the flag, so later
// presses in that run show nothing. In the next run the first accepted press already shows it.
void YxUtilsNativeServices::ShowFullAdOnPlayButton() {
  // This comes first, so an ignored press neither uses up the stored first play nor the one
  // interstitial of the run.
  if (!YxUtils::CanClick("playClick", 3.0f)) return;
  eng::Preferences* prefs = FrameworkRuntime().GetServices().Find<eng::Preferences>();
  if (!eng::Check(prefs != nullptr, "YxUtils.ShowFullAdOnPlayButton: the run has no preferences store")) return;
  NativeFactsState& state = State();
  // The default of 1 makes a missing key count as the first play. The value is read once, before
  // it is changed below, so the first press cannot pass both conditions.
  const bool first_play = prefs->GetInt(kFirstPlayKey, 1) == 1;
  if (!state.mIsShowFullAdOnPlayButtonPlayed && !first_play) {
    YxUtils::ShowFullAd(YxUtils::FullAdLocation::Startup);
    state.mIsShowFullAdOnPlayButtonPlayed = true;
  }
  if (first_play) {
    prefs->SetInt(kFirstPlayKey, 0);
    prefs->Save();
  }
}
