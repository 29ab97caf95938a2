#pragma once
// Reading the ad-management reply into an InterstitialDataModel. A missing key or a value of
// the wrong kind throws the object model's JSONException; the request layer logs it and
// nothing is queued.

#include <optional>
#include <string>

#include "services/json/json_object.h"
#include "services/promote/promote_models.h"

namespace MoreGame {

// None when act is 0 (then `message` holds the reply's msg); the record otherwise. A "pic"
// record carries only materialsPic, a "vid" record only materialsVid, others no material.
std::optional<InterstitialDataModel> ReadInterstitialReply(const JSONObject& reply, std::string& message);

}  // namespace MoreGame
