#pragma once
// The bridge to the native layer: the three outgoing entry points, the incoming callback
// message and its dispatch by action code, and the events the dispatch raises.
//
// Everything here is static, as the game calls it; the state (the pending callback, the
// last interstitial and ad-click sources, the event subscriptions) belongs to the current
// run. Main thread only.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value.h"
#include "framework/timers/yx_event.h"

namespace YxUtilsBridge {
// Answer texts of queries and callback values.
inline constexpr std::string_view ACTION_RESULT_YES = "Y";
inline constexpr std::string_view ACTION_RESULT_NO = "N";
inline constexpr std::string_view ACTION_RESULT_OK = "O";
inline const std::vector<std::string> ACTION_MESSAGE_SEPARATOR = {"#$#"};

using OnActionCallbackDelegate = std::function<void(int callbackTag, const std::string& callbackValue)>;
using ShareResultCallbackDelegate = std::function<void(bool result, const std::string& msg)>;
using OfferwallCallbackDelegate = std::function<void(int credits)>;
using FullAdParentControlCallbackDelegate = std::function<void()>;
using MoreGameButtonClickedCallbackDelegate = std::function<void()>;
using MoreGameDialogClickedCallbackDelegate = std::function<void()>;
using RateClickedCallbackDelegate = std::function<void()>;

// --- outgoing ---
// One-way call; writes the info line "android_callaction_void: <code>, param:<param>".
void CallAction_Void(int actiontype, std::string_view param);
// The native answer unchanged; none when no answer came (not the same as "").
std::optional<std::string> CallAction_Retstr(int actiontype, std::string_view param);
// Makes `callbackDelegate` the pending callback (an empty one clears it), then calls. The
// answer comes later as a callback message with the tag `callbackTag`.
void CallAction_Void_Callback(int actiontype, int callbackTag, std::string_view param,
                              OnActionCallbackDelegate callbackDelegate);

// --- incoming ---
// Parses "tag#$#value#$#action" and dispatches it. Anything else is logged and ignored.
void Native_Callback(std::string_view param);
// The dispatch by action code: true when the action is one of the handled codes, whether
// or not anybody subscribed.
bool HandleActionCallback(int tag, std::string_view value, int action);
// Sends the message by name to every active object of the loaded scenes; only methods that
// components declare callable by name receive it.
void Broadcast(std::string_view funcName);
void Broadcast(std::string_view funcName, const eng::Value& param);

// --- state of this run ---
const std::string& interstitialSource();  // value of the last 119 or 120
const std::string& adClickSource();       // source part of the last 122
bool HasPendingCallback();                // last_callback_delegate is set

// --- events (subscriptions last for the run, across scene loads) ---
YxEvent<>& OnInterstitialStart();
YxEvent<>& OnInterstitialStop();
YxEvent<>& OnInterstitialFail();
YxEvent<int>& OnAdsClick();
YxEvent<>& OnFeedListShow();
YxEvent<>& OnFeedListHide();
YxEvent<>& OnBannerShow();
YxEvent<>& OnBannerHide();
YxEvent<>& OnShowGDPRDialog();
YxEvent<bool>& OnRequestCameraPermissionCallback();
YxEvent<bool, const std::string&>& OnShareResultCallback();
YxEvent<int>& OnOfferwallCallback();
YxEvent<>& OnFullAdParentControlCallback();
YxEvent<>& OnMoreGameButtonClickedCallback();
YxEvent<>& OnMoreGameDialogClickedCallback();
YxEvent<>& OnRateClickedCallback();
YxEvent<>& OnMoreGameShow();
YxEvent<>& OnMoreGameHide();
}  // namespace YxUtilsBridge
