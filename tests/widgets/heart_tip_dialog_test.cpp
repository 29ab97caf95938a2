// The heart tip: shown from three hearts on, its text, and its two buttons.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/ui/ui_label.h"
#include "framework/scene_flow/loading_scene.h"
#include "framework/storage/game_progress_data.h"
#include "tests/framework/scene_flow/scene_fixture.h"
#include "widgets/heart_tip_dialog.h"

namespace {

// Stores two heart counts, asks for the tip on a probe scene, and then checks that none appeared
// or drives its buttons with taps. The counts must be saved before ShowDialog, which decides by
// them. Settle has to run before a tap, because the scene's blocker and the showing animation come
// first.
class HeartTip : public scene_testing::SceneFixture {
 protected:
  HeartTipDialog* ShowWith(int collected, int reward) {
    GameProgressData::Instance().SaveCollectHeart(collected);
    GameProgressData::Instance().SaveRewardHeart(reward);
    HeartTipDialog::ShowDialog(scene);
    return rt().FindComponent<HeartTipDialog>();
  }
  // The scene is loaded (its blocker down) and the tip has finished showing.
  void Settle() { Advance(1.0f); }
  void TapButton(HeartTipDialog* tip, const std::string& name) {
    // The local position is used as an offset from the screen centre (512, 384), which fits a
    // button whose parents are centred.
    const eng::Vec3 p = tip->GetObject().FindDescendant(name)->GetTransform().LocalPosition();
    rt().Service<eng::Input>().Tap(eng::Vec2(512 + p.x, 384 + p.y));
    Frames(3);
  }
  std::size_t Popups() {
    std::size_t n = 0;
    for (const auto& r : eng::AudioSystem::Of(rt()).Recorder().Plays()) n += r.key == "Common:popup";
    return n;
  }

  // Made after the base fixture and before the test body, so ShowWith can pass it on.
  scene_testing::ProbeScene* scene = MakeScene(PageNumber::P002);
};

TEST_F(HeartTip, BelowThreeHeartsNothingShows) {
  // Collected and rewarded hearts count together: 1 + 1 and 0 + 2 both stop at 2, one short.
  EXPECT_EQ(ShowWith(1, 1), nullptr);
  EXPECT_EQ(ShowWith(0, 2), nullptr);
  EXPECT_EQ(Popups(), 0u);
}

TEST_F(HeartTip, FromThreeHeartsTheTipShowsItsTextAndBackMapGoesHome) {
  // 2 + 1 = 3 is the smallest sum that shows the tip, though neither count reaches three alone.
  HeartTipDialog* tip = ShowWith(2, 1);
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->GetObject().Parent(), ui_root);
  EXPECT_EQ(tip->Mode(), PopupBoxBase::PopupMode::ScaleOutbackWithAlpha);
  EXPECT_EQ(tip->curGame.Get(), scene);
  auto* label = tip->GetObject().FindDescendant("Label01")->GetComponent<eng::UiLabel>();
  EXPECT_EQ(label->Text(), "Hey, you've got just enough hearts for a date!");
  Settle();
  TapButton(tip, "BackMap");
  EXPECT_EQ(LoadingScene::sNextScene(), "Main");
  EXPECT_TRUE(tip->IsShowed());  // the scene change removes it
}

TEST_F(HeartTip, CloseHidesAndDestroysAndBackMapWithoutASceneDoesNothing) {
  HeartTipDialog* tip = ShowWith(3, 0);
  ASSERT_NE(tip, nullptr);
  // Cleared before the tap, since BackMap needs this scene to leave from.
  tip->curGame = nullptr;
  Settle();
  TapButton(tip, "BackMap");
  EXPECT_NE(LoadingScene::sNextScene(), "Main");
  // The reference is taken while the tip lives; it can still be asked once the object is
  // destroyed, which a plain pointer cannot.
  eng::Ref<eng::Object> object(&tip->GetObject());
  TapButton(tip, "Close");
  Advance(0.7f);
  EXPECT_FALSE(object.Alive());
}

}  // namespace
