#pragma once
// The ads, more-games and rating requests of YxUtils: each passes one action code to the
// native layer. This edition shows no banner; interstitials, the more-games dialog and the
// rating prompt are the native layer's.

#include <string_view>

#include "engine/math/types.h"
#include "framework/native/native_action_codes.h"

class YxUtilsAds {
 public:
  // Action 12: "adSize,x,y,0,0,adsId,0,0".
  static void ShowAds(std::string_view adsId, char adSize, int x, int y);
  static void HideAds();             // 13
  static bool IsAdsVisible();        // 36 answers "Y"
  static bool IsAdsReallyVisible();  // 57 answers "Y"
  // 102 with the size character; the answer "(w,h)" in pixels, zero when there is none.
  static eng::Vec2 GetAdsRealSize(char adSize);
  static void PrepareAdsFullScreen(std::string_view interstitialId);     // 41
  static void ShowFullAd(YxUtilsActionCodes::FullAdLocation location);  // 31: the placement number
  static void ShowVenkoCrossInterstitial();                             // 135
  // Starts the cross-promotion manager (made on first use) and its work loop, once.
  static void InitPromote();
  static void UpdateMoreGameData(std::string_view thisAppId);                         // 21: ",0," + id
  static void ShowMoreGameDialog(std::string_view thisAppId, std::string_view defUrl);  // 25: id + "," + url
  // 79: enabled unless the answer is exactly "0" (no answer counts as enabled).
  static bool IsMoreGameEnabled();
  static void ReportMoreGameShow(std::string_view param);   // 145
  static void ReportMoreGameClick(std::string_view param);  // 146
  // 22 (the native layer decides whether to ask now) and 23 (ask at once):
  // "title,msg,rateUrl,flag".
  static void CheckRatingOnStartup(std::string_view title, std::string_view msg, std::string_view rateUrl,
                                   bool bnewVersionRateAgain);
  static void PromptForRating(std::string_view title, std::string_view msg, std::string_view rateUrl,
                              bool bnewVersionRateAgain);
  // Raises OnMoreGameShow (isShow) or OnMoreGameHide.
  static void InvokeMoreGameEvent(bool isShow);
};
