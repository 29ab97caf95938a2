#pragma once
// PromoteUIManager: sits between the native side's ad surfaces and the module's own. While more
// than one surface shows (the banner, an interstitial, a big more-games button fully on screen)
// the big buttons on screen hide; they come back once none shows. A due interstitial is one of
// the module's own in one draw of four, when one is ready, else the outside network's.

#include <vector>

#include "engine/core/object.h"
#include "framework/native/yx_ad_utils.h"

class MoreGameBigButton;

class PromoteUIManager {
 public:
  static constexpr const char* kChannel = "NORVESTA_HUB";

  // Follows the framework's banner, interstitial and more-games events; on kChannel only.
  static void InitCallback();
  static void CheckMoreGameStatus();
  static void CheckAdStatus();
  static void ShowAds(VENKO::YxAdUtils::FullAdLevel location);
  // Shows an own interstitial ("InterstitialPanel{Vid|Pic}_{L|P}"); false when one still shows
  // or none is ready.
  static bool ShowInterstitial();

  // What the coordinator keeps; one per run.
  struct State {
    eng::Ref<eng::Object> instertitialObject;  // the own interstitial on screen
    bool isBannerShow = false;
    bool isInterstitialShow = false;
    bool isMoreGameShow = false;
    std::vector<eng::Ref<MoreGameBigButton>> moregameScripts;  // fully on screen at the last check
    std::vector<eng::Ref<MoreGameBigButton>> closedScripts;    // hidden by the coordinator
  };
  static State& state();
};
