#pragma once
// The ads, more-games and rating requests of YxUtils: each passes one action code to the
// native layer. This edition shows no banner; interstitials, the more-games dialog and the
// rating prompt are the native layer's. The start of the cross-promotion manager is the
// online services' (services/promote/yx_utils_promote.h).

#include <string_view>

#include "engine/math/types.h"
#include "framework/native/native_action_codes.h"

namespace YxUtilsAds {
// Action 12: "adSize,x,y,0,0,adsId,0,0".
void ShowAds(std::string_view adsId, char adSize, int x, int y);
void HideAds();             // 13
bool IsAdsVisible();        // 36 answers "Y"
bool IsAdsReallyVisible();  // 57 answers "Y"
// 102 with the size character; the answer "(w,h)" in pixels, zero when there is none.
eng::Vec2 GetAdsRealSize(char adSize);
void PrepareAdsFullScreen(std::string_view interstitialId);     // 41
void ShowFullAd(YxUtilsActionCodes::FullAdLocation location);  // 31: the placement number
void ShowVenkoCrossInterstitial();                             // 135
void UpdateMoreGameData(std::string_view thisAppId);                         // 21: ",0," + id
void ShowMoreGameDialog(std::string_view thisAppId, std::string_view defUrl);  // 25: id + "," + url
// 79: enabled unless the answer is exactly "0" (no answer counts as enabled).
bool IsMoreGameEnabled();
void ReportMoreGameShow(std::string_view param);   // 145
void ReportMoreGameClick(std::string_view param);  // 146
// 22 (the native layer decides whether to ask now) and 23 (ask at once):
// "title,msg,rateUrl,flag".
void CheckRatingOnStartup(std::string_view title, std::string_view msg, std::string_view rateUrl,
                          bool bnewVersionRateAgain);
void PromptForRating(std::string_view title, std::string_view msg, std::string_view rateUrl,
                     bool bnewVersionRateAgain);
// Raises OnMoreGameShow (isShow) or OnMoreGameHide.
void InvokeMoreGameEvent(bool isShow);
}  // namespace YxUtilsAds
