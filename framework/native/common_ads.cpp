/*
 * Eases the banner mask and the listed anchors toward their targets, one step per call, and counts
 * interstitial requests. The position and the count live in per-run state, while the widgets are
 * reached through the optional AdsLayout service. Callers repeat SetUIAnchorOffsetByAds to finish
 * a movement.
 */
#include "framework/native/common_ads.h"

#include "engine/core/log.h"
#include "framework/app/framework_runtime.h"
#include "framework/native/ads_layout.h"
#include "framework/native/yx_utils_ads.h"

namespace {

struct CommonAdsState {
  CommonAds::AdsPosition s_lastAdPos = CommonAds::AdsPosition::Bottom;
  int s_fullAdCount = 0;
};

CommonAdsState& State() { return FrameworkState<CommonAdsState>(); }

constexpr float kMaskWidth = 1536.0f;
constexpr float kEase = 0.4f;  // the share of the remaining distance closed per step

// From 100 toward 0 the steps give 60, 36, 21.6: the rest shrinks by the same share each time.
float EaseToward(float current, float target) { return kEase * target + (1.0f - kEase) * current; }

}  // namespace

void CommonAds::ShowAds(AdsPosition /*adPos*/) {}

void CommonAds::ShowAdsLastPos() { ShowAds(State().s_lastAdPos); }

CommonAds::AdsPosition CommonAds::GetAdsLastPos() { return State().s_lastAdPos; }

eng::Vec2 CommonAds::GetAdsRealSize() { return eng::Vec2(0.0f); }

eng::Vec2 CommonAds::GetAdsRealSizeGui() {
  AdsLayout* layout = FrameworkRuntime().GetServices().Find<AdsLayout>();
  return layout ? layout->PixelToGui(GetAdsRealSize()) : GetAdsRealSize();
}

bool CommonAds::IsAdsReallyVisible() { return YxUtilsAds::IsAdsReallyVisible(); }

void CommonAds::SetUIAnchorOffsetByAds(const std::vector<std::string>& anchorGoPaths) {
  const bool visible = IsAdsReallyVisible();
  AdsLayout* layout = FrameworkRuntime().GetServices().Find<AdsLayout>();
  if (!layout) return;
  float target = 0.0f;
  // Read before the branch, because an existing mask also has to fade out when no banner is
  // visible.
  std::optional<float> mask_height = layout->MaskHeight();
  if (visible) {
    const bool bottom = GetAdsLastPos() == AdsPosition::Bottom;
    const float h = GetAdsRealSizeGui().y;
    // A mask made just now has no height in hand yet, so it is read again.
    if (!mask_height && layout->CreateMask()) mask_height = layout->MaskHeight();
    if (mask_height) layout->ShowMask(kMaskWidth, EaseToward(*mask_height, h), bottom);
    // The sign follows the side: a bottom banner gives a positive offset, a top banner a negative
    // one.
    target = bottom ? GetAdsRealSize().y : -GetAdsRealSize().y;
  } else if (mask_height) {
    layout->FadeMask(kMaskWidth, (1.0f - kEase) * *mask_height);
  }
  for (const std::string& path : anchorGoPaths) {
    const std::optional<float> offset = layout->AnchorOffset(path);
    // Anchors already at the target are left alone, which spares them a needless update.
    if (offset && *offset != target) layout->SetAnchorOffset(path, EaseToward(*offset, target));
  }
}

void CommonAds::ShowFullAd(bool forceCount, bool forceShow, YxUtilsActionCodes::FullAdLocation location) {
  FullAdAddCounter();
  FullAdCheckCounterAndShow(forceCount, forceShow, location);
}

void CommonAds::FullAdAddCounter() { ++State().s_fullAdCount; }

void CommonAds::FullAdCheckCounterAndShow(bool /*forceCount*/, bool forceShow,
                                          YxUtilsActionCodes::FullAdLocation location) {
  // Without forceShow the count is kept, so it goes on growing until a forced request resets it.
  if (!forceShow) return;
  eng::LogInfo("have show FullAd by zadrel!");
  YxUtilsAds::ShowFullAd(location);
  State().s_fullAdCount = 0;
}

int CommonAds::FullAdCount() { return State().s_fullAdCount; }
