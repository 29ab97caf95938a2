// The heart tip: shown from three hearts on, its text, and its two buttons.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/object.h"
#include "engine/ui/label.h"
#include "framework/game_progress_data.h"
#include "tests/widgets/widget_fixture.h"
#include "widgets/heart_tip_dialog.h"

namespace {

class HeartTip : public widget_test::WidgetTest {
 protected:
  HeartTipDialog* ShowWith(int collected, int reward) {
    GameProgressData::Instance().SaveCollectHeart(collected);
    GameProgressData::Instance().SaveRewardHeart(reward);
    HeartTipDialog::ShowDialog([this](const std::string& scene, const std::string& loading) {
      calls.Add("goto:" + scene + "/" + loading);
    });
    return rt().FindComponent<HeartTipDialog>();
  }
  void TapButton(HeartTipDialog* tip, const std::string& name) {
    const eng::Vec3 p = tip->GetObject().FindDescendant(name)->GetTransform().LocalPosition();
    in().Tap(At(p.x, p.y));
    Frames(3);
  }
};

TEST_F(HeartTip, BelowThreeHeartsNothingShows) {
  EXPECT_EQ(ShowWith(1, 1), nullptr);
  EXPECT_EQ(ShowWith(0, 2), nullptr);
  EXPECT_TRUE(SoundKeys().empty());
}

TEST_F(HeartTip, FromThreeHeartsTheTipShowsItsTextAndBackMapGoesHome) {
  HeartTipDialog* tip = ShowWith(2, 1);
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->GetObject().Parent(), &Root());
  EXPECT_EQ(tip->Mode(), PopupBoxBase::PopupMode::ScaleOutbackWithAlpha);
  auto* label = tip->GetObject().FindDescendant("Label01")->GetComponent<eng::UiLabel>();
  EXPECT_EQ(label->Text(), "Hey, you've got just enough hearts for a date!");
  Advance(0.7f);
  TapButton(tip, "BackMap");
  EXPECT_EQ(calls.Joined(), "goto:Main/LoadingScene");
  EXPECT_TRUE(tip->IsShowed());  // the scene change removes it
}

TEST_F(HeartTip, CloseHidesAndDestroysAndBackMapWithoutASceneDoesNothing) {
  HeartTipDialog* tip = ShowWith(3, 0);
  ASSERT_NE(tip, nullptr);
  tip->curGame = nullptr;
  Advance(0.7f);
  TapButton(tip, "BackMap");
  EXPECT_EQ(calls.Joined(), "");
  eng::Ref<eng::Object> object(&tip->GetObject());
  TapButton(tip, "Close");
  Advance(0.7f);
  EXPECT_FALSE(object.Alive());
}

}  // namespace
