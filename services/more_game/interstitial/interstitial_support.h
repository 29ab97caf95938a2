#pragma once
// What the own interstitial panels share: their messages to the framework's native-callback
// entry ("0#$#crosspromote#$#" + action), their promotion reports, and the manager's texture
// cache plugged into their pictures.

#include <functional>
#include <string>

#include "engine/canvas/graphic.h"

#include "services/promote/promote_models.h"

class WebImage;

namespace interstitial {

constexpr int kStart = 119;
constexpr int kStop = 120;
constexpr int kFailure = 121;

// "0#$#crosspromote#$#<action>" to YxUtils::Native_Callback.
void Announce(int action);
std::string AnnounceText(int action);
// Queues a report of the record: inner source, inter show type, inner location; the video's
// name and id only when withVideo.
void Report(const MoreGame::DisplayInterstitialModel& model, const std::string& actionType, bool withVideo);
// A press-and-release click on the graphic's object (nothing without one).
void OnTap(const eng::Ref<eng::Graphic>& button, bool doScale, std::function<void()> handler);
// The manager's cache as the picture's source and sink, then the address.
void ShowFromCache(WebImage* image, const std::string& url);

}  // namespace interstitial
