/*
 * Sends numbered actions to the native layer and routes the messages that come back. An incoming
 * text is parsed by Native_Callback, which tries three routes in turn: a broadcast by method name,
 * the fixed actions of HandleActionCallback, and last the delegate stored by
 * CallAction_Void_Callback. The fixed actions change the master volume, call the application or
 * raise the events that other code subscribes to through the accessors. Delegate, sources and
 * events share one per-run state.
 */
#include "framework/native/native_bridge.h"

#include "engine/audio/audio_listener.h"
#include "engine/platform/native_layer.h"
#include "framework/app/framework_runtime.h"
#include "framework/app/yx_application.h"
#include "framework/audio/yx_sound2d.h"
#include "framework/native/native_action_codes.h"
#include "framework/native/native_callback.h"

namespace {

namespace Codes = YxUtilsActionCodes;

// The bridge's statics, kept for one run.
struct NativeBridgeState {
  // A single slot: a new callback request replaces the delegate of the one before, even if that
  // was not answered yet.
  YxUtilsBridge::OnActionCallbackDelegate last_callback_delegate;
  std::string interstitialSource;
  std::string adClickSource;

  YxEvent<> OnInterstitialStart, OnInterstitialStop, OnInterstitialFail;
  YxEvent<int> OnAdsClick;
  YxEvent<> OnFeedListShow, OnFeedListHide, OnBannerShow, OnBannerHide, OnShowGDPRDialog;
  YxEvent<bool> OnRequestCameraPermissionCallback;
  YxEvent<bool, const std::string&> OnShareResultCallback;
  YxEvent<int> OnOfferwallCallback;
  YxEvent<> OnFullAdParentControlCallback, OnMoreGameButtonClickedCallback,
      OnMoreGameDialogClickedCallback, OnRateClickedCallback, OnMoreGameShow, OnMoreGameHide;
};

NativeBridgeState& State() { return FrameworkState<NativeBridgeState>(); }

eng::NativeLayer* Layer(int code) { return FrameworkNativeLayer("YxUtils", code); }

// The audio listener's volume, which the sound player's mute also sets.
void SetMasterVolume(float volume) { eng::AudioListener::SetVolume(volume); }

// Back to full volume after an interruption, unless the player muted the game.
void RestoreMasterVolume() {
  // A resume message must not undo the player's own mute, as both act on the same listener volume.
  if (!YxSound2D::Mute()) SetMasterVolume(1.0f);
}

void NotifyApplication(YxApplication::MoreGameEvent e) {
  // Without an application instance the event is dropped and not kept for later.
  if (YxApplication* app = YxApplication::AppInstance()) app->OnMoreGameEvent(e);
}

}  // namespace

void YxUtilsBridge::CallAction_Void(int actiontype, std::string_view param) {
  if (eng::NativeLayer* layer = Layer(actiontype))
    layer->CallStatic(eng::native::kCoreClass, eng::native::kCoreVoid, actiontype, param);
  // Written whether or not there was a layer to call, so the line shows a request and does not
  // prove delivery.
  eng::LogInfo("android_callaction_void: " + std::to_string(actiontype) + ", param:" + std::string(param));
}

std::optional<std::string> YxUtilsBridge::CallAction_Retstr(int actiontype, std::string_view param) {
  eng::NativeLayer* layer = Layer(actiontype);
  // Callers can tell this from an empty answer: no layer gives none, and they decide what that
  // means.
  if (!layer) return std::nullopt;
  return layer->CallStaticString(eng::native::kCoreClass, eng::native::kCoreQuery, actiontype, param);
}

void YxUtilsBridge::CallAction_Void_Callback(int actiontype, int callbackTag, std::string_view param,
                                             OnActionCallbackDelegate callbackDelegate) {
  // Stored before the call goes out, so an answer raised during the call already finds its
  // delegate. It is stored even when there is no layer, and an empty delegate clears the slot.
  State().last_callback_delegate = std::move(callbackDelegate);
  if (eng::NativeLayer* layer = Layer(actiontype))
    layer->CallStatic(eng::native::kCoreClass, eng::native::kCoreVoidCallback, actiontype, callbackTag, param);
}

void YxUtilsBridge::Native_Callback(std::string_view param) {
  std::string error;
  const std::optional<NativeCallbackMessage> message = ParseNativeCallback(param, &error);
  if (!message) {
    eng::LogError("YxUtils.Native_Callback: ignored " + error);
    return;
  }
  // The value is "method,parameter", split at the first comma only: "OnBack,a,b" calls OnBack with
  // "a,b". A value without a comma is dropped without a log.
  if (message->action == Codes::_ACTION_BACK_WITH_NOTIFICATION) {
    const std::size_t comma = message->value.find(',');
    if (comma == std::string_view::npos) return;
    Broadcast(message->value.substr(0, comma), eng::Value(std::string(message->value.substr(comma + 1))));
    return;
  }
  // A fixed action ends here, so the stored delegate never sees it.
  if (HandleActionCallback(message->tag, message->value, message->action)) return;
  NativeBridgeState& state = State();
  // The slot is not emptied after use, so later messages of this kind reach the same delegate
  // until another request replaces it. Answers are not matched by tag; the delegate receives the
  // tag and has to tell them apart itself.
  if (state.last_callback_delegate) {
    // A copy: the callback may replace itself while it runs.
    const OnActionCallbackDelegate pending = state.last_callback_delegate;
    pending(message->tag, std::string(message->value));
  }
}

// Returns true for an action that has a case, even when nobody listens or its content is rejected.
// A new case therefore takes that action away from the stored delegate.
bool YxUtilsBridge::HandleActionCallback(int tag, std::string_view value, int action) {
  switch (action) {
    case Codes::ACTION_VOID_CONFIRM_QUIT:
      eng::LogInfo("----ACTION_VOID_CONFIRM_QUIT>>..退出");
      if (eng::NativeLayer* layer = Layer(action)) layer->Quit();
      return true;
    case Codes::_ACTION_VOID_CALLBACK_MOREGAME_SHOW:
      NotifyApplication(YxApplication::MoreGameEvent::Show);
      return true;
    case Codes::_ACTION_VOID_CALLBACK_MOREGAME_CLOSE:
      NotifyApplication(YxApplication::MoreGameEvent::Close);
      return true;
    case Codes::_ACTION_VOID_CALLBACK_MOREGAME_SELECTED:
      NotifyApplication(YxApplication::MoreGameEvent::Selected);
      return true;
    case Codes::_ACTION_VOID_CALLBACK_MOREGAME_BUTTON_CLICKED:
      State().OnMoreGameButtonClickedCallback.Raise();
      return true;
    case Codes::_ACTION_VOID_CALLBACK_CB_SHOWPARENTCONTROL:
      State().OnFullAdParentControlCallback.Raise();
      return true;
    case Codes::_ACTION_VOID_CALLBACK_MOREGAME_DIALOG_CLICKED:
      State().OnMoreGameDialogClickedCallback.Raise();
      return true;
    case Codes::_ACTION_VOID_CALLBACK_RATE_CLICKED:
      State().OnRateClickedCallback.Raise();
      return true;
    case Codes::_ACTION_VOID_CALLBACK_OFFERWALL:
      State().OnOfferwallCallback.Raise(tag);
      return true;
    case Codes::_ACTION_VOID_CALLBACK_PAUSE_SOUND:
      SetMasterVolume(0.0f);
      return true;
    case Codes::_ACTION_VOID_CALLBACK_RESUME_SOUND:
      RestoreMasterVolume();
      return true;
    case Codes::_ACTION_VOID_CALLBACK_INTERSTITIAL_START: {
      SetMasterVolume(0.0f);
      NativeBridgeState& state = State();
      // Set before the event is raised, so that a handler reading interstitialSource() gets the
      // source of this message and not of the one before.
      state.interstitialSource = value;
      state.OnInterstitialStart.Raise();
      return true;
    }
    case Codes::_ACTION_VOID_CALLBACK_INTERSTITIAL_STOP: {
      // The sound is back before the handlers run, so a handler that sets its own volume has the
      // last word.
      RestoreMasterVolume();
      NativeBridgeState& state = State();
      state.interstitialSource = value;
      state.OnInterstitialStop.Raise();
      return true;
    }
    case Codes::_ACTION_VOID_CALLBACK_INTERSTITIAL_FAIL:
      State().OnInterstitialFail.Raise();
      return true;
    case Codes::_ACTION_VOID_CALLBACK_ADS_CLICK: {
      NativeBridgeState& state = State();
      const std::size_t bar = value.find('|');
      std::string_view first = value;
      if (bar != std::string_view::npos) {
        first = value.substr(0, bar);
        const std::size_t next = value.find('|', bar + 1);
        // For "12|abc|x" the bars are at 2 and 6, so 6 - 2 - 1 = 3 characters, "abc", are taken.
        // With one bar npos serves as the count and takes the rest; with no bar the earlier source
        // stays.
        state.adClickSource = value.substr(bar + 1, next == std::string_view::npos ? next : next - bar - 1);
      }
      // The number is parsed only when someone listens, so a malformed one is otherwise not
      // reported. The source above is updated in either case.
      if (!state.OnAdsClick.Empty()) {
        const std::optional<int> number = ParseDecimalInt(first);
        if (eng::Check(number.has_value(), "YxUtils: the ad click " + QuoteForLog(first) +
                                               " is not a decimal integer; OnAdsClick is not raised"))
          state.OnAdsClick.Raise(*number);
      }
      return true;
    }
    case Codes::_ACTION_VOID_CALLBACK_SHOW_GDPR_DIALOG:
      State().OnShowGDPRDialog.Raise();
      return true;
    case Codes::_ACTION_VOID_CALLBACK_FEEDLIST_SHOW:
      State().OnFeedListShow.Raise();
      return true;
    case Codes::_ACTION_VOID_CALLBACK_FEEDLIST_HIDE:
      State().OnFeedListHide.Raise();
      return true;
    case Codes::_ACTION_VOID_CALLBACK_BANNER_START:
      State().OnBannerShow.Raise();
      return true;
    case Codes::_ACTION_VOID_CALLBACK_BANNER_STOP:
      State().OnBannerHide.Raise();
      return true;
    case Codes::ACTION_VOID_CALLBACK_SHARE_RESULT:
      // Only tag 1 counts as success. The text is copied into a string because the event passes a
      // string reference.
      State().OnShareResultCallback.Raise(tag == 1, std::string(value));
      return true;
    case Codes::_ACTION_VOID_CALLBACK_REQUEST_PERMISSION:
      State().OnRequestCameraPermissionCallback.Raise(value == ACTION_RESULT_YES);
      return true;
    default:
      // Tells Native_Callback that the action is not a fixed one, which lets the stored delegate
      // have it.
      return false;
  }
}

void YxUtilsBridge::Broadcast(std::string_view funcName) { FrameworkRuntime().BroadcastAll(funcName); }

// The name from a native message arrives here as text, so a method reached this way must keep its
// name even if no C++ code calls it.
void YxUtilsBridge::Broadcast(std::string_view funcName, const eng::Value& param) {
  FrameworkRuntime().BroadcastAll(funcName, param);
}

// Refers to the live state: the next start or stop message changes the text behind it, so copy it
// to keep it.
const std::string& YxUtilsBridge::interstitialSource() { return State().interstitialSource; }
const std::string& YxUtilsBridge::adClickSource() { return State().adClickSource; }
// Tells whether a delegate is stored, not whether an answer is still due: it stays true after the
// delegate has run.
bool YxUtilsBridge::HasPendingCallback() { return static_cast<bool>(State().last_callback_delegate); }

// The event accessors return the stored event itself, so subscribing through the reference takes
// effect for the rest of the run.
YxEvent<>& YxUtilsBridge::OnInterstitialStart() { return State().OnInterstitialStart; }
YxEvent<>& YxUtilsBridge::OnInterstitialStop() { return State().OnInterstitialStop; }
YxEvent<>& YxUtilsBridge::OnInterstitialFail() { return State().OnInterstitialFail; }
YxEvent<int>& YxUtilsBridge::OnAdsClick() { return State().OnAdsClick; }
YxEvent<>& YxUtilsBridge::OnFeedListShow() { return State().OnFeedListShow; }
YxEvent<>& YxUtilsBridge::OnFeedListHide() { return State().OnFeedListHide; }
YxEvent<>& YxUtilsBridge::OnBannerShow() { return State().OnBannerShow; }
YxEvent<>& YxUtilsBridge::OnBannerHide() { return State().OnBannerHide; }
YxEvent<>& YxUtilsBridge::OnShowGDPRDialog() { return State().OnShowGDPRDialog; }
YxEvent<bool>& YxUtilsBridge::OnRequestCameraPermissionCallback() {
  return State().OnRequestCameraPermissionCallback;
}
YxEvent<bool, const std::string&>& YxUtilsBridge::OnShareResultCallback() { return State().OnShareResultCallback; }
YxEvent<int>& YxUtilsBridge::OnOfferwallCallback() { return State().OnOfferwallCallback; }
YxEvent<>& YxUtilsBridge::OnFullAdParentControlCallback() { return State().OnFullAdParentControlCallback; }
YxEvent<>& YxUtilsBridge::OnMoreGameButtonClickedCallback() { return State().OnMoreGameButtonClickedCallback; }
YxEvent<>& YxUtilsBridge::OnMoreGameDialogClickedCallback() { return State().OnMoreGameDialogClickedCallback; }
YxEvent<>& YxUtilsBridge::OnRateClickedCallback() { return State().OnRateClickedCallback; }
// The native show and close messages do not raise this event or OnMoreGameHide; they go to
// YxApplication::OnMoreGameEvent instead.
YxEvent<>& YxUtilsBridge::OnMoreGameShow() { return State().OnMoreGameShow; }
YxEvent<>& YxUtilsBridge::OnMoreGameHide() { return State().OnMoreGameHide; }
