// The ad part of Common: interstitial pacing and the banner offset step.
#include <gtest/gtest.h>

#include <map>

#include "framework/native/ads_layout.h"
#include "framework/utils/common.h"
#include "framework/utils/yx_utils.h"
#include "tests/framework/framework_test_util.h"

namespace {

using framework_test::FrameworkTest;
using Location = YxUtils::FullAdLocation;

// The widgets as the toolkit would show them, kept as plain numbers.
class FakeAdsLayout : public AdsLayout {
 public:
  // The factor of two makes a converted size differ from a raw one, except for zero.
  eng::Vec2 PixelToGui(eng::Vec2 pixels) override { return pixels * 2.0f; }
  std::optional<float> MaskHeight() override { return mask; }
  bool CreateMask() override {
    // The new mask has height 0, which is a value and not nullopt, so from now on MaskHeight
    // reports that a mask exists.
    mask = 0.0f;
    ++created;
    return true;
  }
  void ShowMask(float width, float height, bool bottom) override {
    mask = height;
    state = "shown " + std::to_string(static_cast<int>(width)) + (bottom ? " bottom" : " top");
  }
  void FadeMask(float width, float height) override {
    mask = height;
    state = "faded " + std::to_string(static_cast<int>(width));
  }
  std::optional<float> AnchorOffset(std::string_view path) override {
    const auto it = anchors.find(std::string(path));
    return it == anchors.end() ? std::nullopt : std::optional<float>(it->second);
  }
  void SetAnchorOffset(std::string_view path, float offset) override {
    anchors[std::string(path)] = offset;
    // Counts writes, not changes, so a needless write of the same offset would be noticed.
    ++sets;
  }

  std::optional<float> mask;
  std::map<std::string, float> anchors;
  std::string state;
  int created = 0;
  int sets = 0;
};

class AdControlTest : public FrameworkTest {
 protected:
  AdControlTest() {
    auto fake = std::make_unique<FakeAdsLayout>();
    // The plain pointer is taken before the move, since afterwards the services own the layout and
    // the local pointer is empty.
    layout = fake.get();
    rt().GetServices().Install<AdsLayout>(std::move(fake));
  }
  FakeAdsLayout* layout = nullptr;
};

TEST_F(AdControlTest, PacingCountsEveryCallAndRequestsOnlyWhenForced) {
  Common::ShowFullAd(true, false, Location::Default);
  Common::ShowFullAd(true, false, Location::HomeScreen);
  EXPECT_EQ(Common::FullAdCount(), 2);
  EXPECT_TRUE(layer->Calls().empty());
  // The third call is forced: it sends action 31 and sets the count back to 0. The two calls
  // before it only raised the count to 2.
  Common::ShowFullAd(true, true, Location::Startup);
  EXPECT_EQ(Common::FullAdCount(), 0);
  EXPECT_EQ(Sent(), std::vector<std::string>{"yx.utils.VnLibraryAndroidCore.android_callaction_void 31 [1]"});
  EXPECT_TRUE(log().Contains(eng::LogLevel::Info, "have show FullAd by zadrel!"));
  // The count goes up even when the first argument is false.
  Common::ShowFullAd(false, false, Location::Default);
  EXPECT_EQ(Common::FullAdCount(), 1);
}

TEST_F(AdControlTest, WithoutABannerOffsetsEaseToZeroAndTheMaskShrinksAway) {
  // The answer "N" to action 57 stands for no visible banner, which makes zero the target of the
  // offsets.
  layer->SetAnswer(57, "N");
  layout->mask = 50.0f;
  layout->anchors = {{"Screen_Bottom", 100.0f}, {"Screen_Top", 0.0f}};
  const std::vector<std::string> paths = {"Screen_Bottom", "Screen_Top", "Missing"};
  std::vector<float> offsets;
  for (int step = 0; step < 3; ++step) {
    Common::SetUIAnchorOffsetByAds(paths);
    offsets.push_back(layout->anchors["Screen_Bottom"]);
  }
  // Each step keeps 0.6 of what is left to the target of 0: 100 becomes 60, then 36, then 21.6.
  EXPECT_FLOAT_EQ(offsets[0], 60.0f);
  EXPECT_FLOAT_EQ(offsets[1], 36.0f);
  EXPECT_FLOAT_EQ(offsets[2], 21.6f);
  // Three steps write one anchor each. Screen_Top already stands at 0, and Missing has no offset
  // to read, so neither is written.
  EXPECT_EQ(layout->sets, 3) << "an anchor already at its target is left alone";
  // The mask shrinks by the same factor, from 50 to 10.8 after three steps.
  EXPECT_FLOAT_EQ(*layout->mask, 50.0f * 0.6f * 0.6f * 0.6f);
  EXPECT_EQ(layout->state, "faded 1536");
  EXPECT_EQ(layout->created, 0);
}

TEST_F(AdControlTest, AVisibleBannerGetsAMaskButTheZeroBannerSizeKeepsEveryOffsetAtZero) {
  layer->SetAnswer(57, "Y");
  layout->anchors = {{"Screen_Bottom", 10.0f}};
  Common::SetUIAnchorOffsetByAds({"Screen_Bottom"});
  EXPECT_EQ(layout->created, 1);
  // With a banner the mask is shown rather than faded, but its height follows the banner size,
  // which is zero. The offset therefore still moves towards 0, from 10 to 6.
  EXPECT_EQ(layout->state, "shown 1536 bottom");
  EXPECT_EQ(*layout->mask, 0.0f);
  EXPECT_FLOAT_EQ(layout->anchors["Screen_Bottom"], 6.0f);
  // The mask made by the first call has height 0 but exists, so this call must not make another.
  Common::SetUIAnchorOffsetByAds({"Screen_Bottom"});
  EXPECT_EQ(layout->created, 1) << "the mask is made once";
  EXPECT_EQ(Common::GetAdsRealSize(), eng::Vec2(0.0f));
  EXPECT_EQ(Common::GetAdsRealSizeGui(), eng::Vec2(0.0f));
}

TEST_F(AdControlTest, MoreGamesEventsReachTheirHandlers) {
  std::vector<std::string> heard;
  YxUtils::OnMoreGameShow().Add([&] { heard.push_back("show"); });
  YxUtils::OnMoreGameHide().Add([&] { heard.push_back("hide"); });
  YxUtils::InvokeMoreGameEvent(true);
  YxUtils::InvokeMoreGameEvent(false);
  EXPECT_EQ(heard, (std::vector<std::string>{"show", "hide"}));
  // Raising these events stays inside the program; nothing is sent to the native layer.
  EXPECT_TRUE(layer->Calls().empty());
}

}  // namespace
