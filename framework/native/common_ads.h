#pragma once
// The ad part of Common: the banner position (no banner is shown in this edition), the step
// that keeps anchored widgets clear of a banner, and the pacing of full-screen interstitials.

#include <string>
#include <vector>

#include "engine/math/types.h"
#include "framework/native/native_action_codes.h"

class CommonAds {
 public:
  enum class AdsPosition { Top = 0, Bottom = 1 };

  // The banner request of a scene: none is shown and nothing changes.
  static void ShowAds(AdsPosition adPos);
  static void ShowAdsLastPos();
  static AdsPosition GetAdsLastPos();
  // The banner's size in screen pixels: zero, as no banner is shown.
  static eng::Vec2 GetAdsRealSize();
  // The same in UI units.
  static eng::Vec2 GetAdsRealSizeGui();
  static bool IsAdsReallyVisible();
  // One easing step (40 % of the remaining distance) of the banner mask and of the anchors at
  // `anchorGoPaths` (under "UI Root") toward the banner; paths that do not exist are skipped.
  static void SetUIAnchorOffsetByAds(const std::vector<std::string>& anchorGoPaths);

  // Counts the call; requests an interstitial at `location`, and restarts the count, only when
  // forceShow.
  static void ShowFullAd(bool forceCount, bool forceShow, YxUtilsActionCodes::FullAdLocation location);
  static void FullAdAddCounter();
  static void FullAdCheckCounterAndShow(bool forceCount, bool forceShow, YxUtilsActionCodes::FullAdLocation location);
  // s_fullAdCount: calls of ShowFullAd since the last interstitial request.
  static int FullAdCount();
};
