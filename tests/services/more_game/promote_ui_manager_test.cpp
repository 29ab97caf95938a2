// The ad display coordinator: big more-games buttons hidden while more than one surface shows
// and back when none does, and the seeded one-in-four draw of an own interstitial.

#include <gtest/gtest.h>

#include "engine/fx/fx_types.h"
#include "engine/platform/files.h"
#include "engine/render/screen.h"
#include "framework/app/yx_application.h"
#include "framework/utils/yx_utils.h"
#include "services/more_game/interstitial/interstitial_pic_panel.h"
#include "services/more_game/more_game_big_button.h"
#include "services/more_game/promote_ui_manager.h"
#include "services/promote/promote_manager.h"
#include "tests/services/more_game/more_game_fixture.h"

namespace {

// The call code by which a request to the outside network is recognised in the layer's record.
constexpr int kShowFullAd = 2000;

class PromoteUIManagerTest : public more_game_test::MoreGameTest {
 protected:
  // Builds what the coordinator needs around it: effect types, file folders and a persistent
  // application object. The answer to 126 is set to kChannel because the coordinator follows
  // surfaces on that channel alone; a test for another channel replaces it before InitCallback.
  PromoteUIManagerTest() {
    eng::RegisterFxTypes(rt().Types());
    rt().GetServices().Install(std::make_unique<eng::Files>(eng::Folders{data.Path(), temp.Path()}));
    eng::Object* app = rt().CreateObject("app");
    rt().MarkPersistent(app);
    app->AddComponent<YxApplication>();
    layer->SetAnswer(126, PromoteUIManager::kChannel);
  }
  MoreGameBigButton* BigButton(eng::Vec2 at) {
    eng::Object* o = rt().CreateObject("big", &canvas->GetObject());
    auto* rect = o->AddComponent<eng::RectTransform>();
    rect->SetSizeDelta(eng::Vec2(200, 100));
    rect->SetAnchoredPosition(at);
    return o->AddComponent<MoreGameBigButton>();
  }
  // Delivers an event the way the native side does, as one string with "#$#" between its fields.
  // Native(153) sends "0#$#test#$#153".
  void Native(int action) { YxUtils::Native_Callback("0#$#test#$#" + std::to_string(action)); }
  // Counts over everything recorded so far, so callers that repeat an action compare the number
  // before and after it.
  int CallsOf(int code) {
    int n = 0;
    for (const auto& call : layer->Calls()) n += call.code == code;
    return n;
  }
  // Puts one complete picture advertisement into the shared queue, from which ShowInterstitial
  // takes what it shows.
  void QueuePicture() {
    MoreGame::InterstitialDataModel record;
    record.materialType = "pic";
    record.appLink = "https://play.example/cake";
    record.materialsPic.pic = "https://cdn.example/cake.png";
    MoreGame::PromoteManager::Instance()->Interstitials().Enqueue(record);
  }

  eng::testing::TempFolder temp;
};

TEST_F(PromoteUIManagerTest, ABigButtonOnScreenHidesWhileASecondSurfaceShowsAndComesBackWhenNoneDoes) {
  PromoteUIManager::InitCallback();
  MoreGameBigButton* on = BigButton(eng::Vec2(0));
  MoreGameBigButton* partly = BigButton(eng::Vec2(480, 0));  // its right half is off screen
  // The buttons need frames to be laid out before their place on the screen can be judged.
  Frames(2);
  PromoteUIManager::CheckMoreGameStatus();
  EXPECT_EQ(PromoteUIManager::state().moregameScripts.size(), 1u) << "only the one fully on screen counts";
  // One button and the banner make two, which is more than one, so the counted button is hidden.
  // The button partly off screen was not counted and is left alone.
  Native(153);  // banner shows: two surfaces
  EXPECT_FALSE(on->GetObject().ActiveSelf());
  EXPECT_TRUE(partly->GetObject().ActiveSelf());
  // The count falls from one, the banner alone, to zero. That is the point at which hidden buttons
  // return and closedScripts is emptied.
  Native(154);  // banner hides: the hidden button no longer counts, so nothing shows
  EXPECT_TRUE(on->GetObject().ActiveSelf());
  EXPECT_TRUE(PromoteUIManager::state().closedScripts.empty());
}

TEST_F(PromoteUIManagerTest, OneSurfaceAloneChangesNothingAndOtherChannelsAreNotFollowed) {
  PromoteUIManager::InitCallback();
  // The banner is the single surface here, and one is not more than one: its state is recorded,
  // but nothing is hidden.
  Native(153);
  EXPECT_TRUE(PromoteUIManager::state().isBannerShow);
  EXPECT_TRUE(PromoteUIManager::state().closedScripts.empty());
  Native(154);

}

TEST_F(PromoteUIManagerTest, OnOtherChannelsTheCoordinatorFollowsNothing) {
  layer->SetAnswer(126, "KESU");
  PromoteUIManager::InitCallback();
  MoreGameBigButton* on = BigButton(eng::Vec2(0));
  Frames(1);
  Native(153);
  EXPECT_FALSE(PromoteUIManager::state().isBannerShow);
  EXPECT_TRUE(on->GetObject().ActiveSelf());
}

TEST_F(PromoteUIManagerTest, AboutOneRequestInFourShowsTheOwnInterstitialAndTheRestGoOutside) {
  // A fixed seed gives the same sequence of draws on every run, so the bounds below cannot fail by
  // chance.
  rt().GetRandom().Seed(7);
  int own = 0;
  for (int i = 0; i < 400; ++i) {
    // A record is added in every round so that the queue does not run dry; a request that goes
    // outside is then due to the draw and not to a lack of pictures.
    QueuePicture();
    const int outside = CallsOf(kShowFullAd);
    PromoteUIManager::ShowAds(VENKO::YxAdUtils::FullAdLevel::LEVEL_RESUME);
    if (eng::Object* shown = PromoteUIManager::state().instertitialObject.Get()) {
      ++own;
      EXPECT_EQ(CallsOf(kShowFullAd), outside);
      EXPECT_EQ(shown->GetName(), "InterstitialPanelPic_L(Clone)") << "landscape picture";
      EXPECT_NE(shown->GetComponent<InterstitialPicPanel>(), nullptr);
      // Removed at once, because an interstitial still on screen would send the next request
      // outside and distort the count.
      rt().DestroyImmediate(shown);
    } else {
      EXPECT_EQ(CallsOf(kShowFullAd), outside + 1);
    }
  }
  // One in four of 400 gives 100 expected, with a standard deviation of about 8.7. The bounds lie
  // some 3.5 deviations to either side, which still tells a quarter from a third or a fifth.
  EXPECT_GT(own, 70);
  EXPECT_LT(own, 130);
}

TEST_F(PromoteUIManagerTest, WhileAnOwnInterstitialShowsOrNoneIsReadyTheOutsideNetworkServes) {
  // ShowInterstitial is called directly, without the draw that ShowAds makes first, so each result
  // depends only on the queue and on what is on screen.
  EXPECT_FALSE(PromoteUIManager::ShowInterstitial()) << "nothing queued";
  QueuePicture();
  EXPECT_TRUE(PromoteUIManager::ShowInterstitial());
  QueuePicture();
  EXPECT_FALSE(PromoteUIManager::ShowInterstitial()) << "one is still on screen";
  rt().Service<eng::Screen>().SetSize(768, 1024);
  rt().DestroyImmediate(PromoteUIManager::state().instertitialObject.Get());
  // Nothing new is queued before this call: the refusal above left a record to show. The screen
  // was turned beforehand, since the template is chosen when the interstitial is created.
  EXPECT_TRUE(PromoteUIManager::ShowInterstitial());
  EXPECT_EQ(PromoteUIManager::state().instertitialObject->GetName(), "InterstitialPanelPic_P(Clone)");
}

}  // namespace
