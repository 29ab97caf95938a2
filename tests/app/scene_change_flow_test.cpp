// Scene changes through the loading scene: the order and timing of a transition, the
// interstitial rules, dropped requests, failures, time scale 0 and the tweens that a leaving
// scene base kills.
#include <gtest/gtest.h>

#include "engine/anim/clip_player.h"
#include "engine/tween/tween_manager.h"
#include "framework/storage/game_progress_data.h"
#include "framework/utils/common.h"
#include "tests/app/game_fixture.h"

namespace {

using game_testing::GameTest;

// Starts each test in Main, reached through the normal start-up, so that a test body holds only
// the changes it is about.
class SceneChangeTest : public GameTest {
 protected:
  void SetUp() override { StartToMain(); }
  // Goes to `scene` from the current one; the native codes sent on the way.
  std::vector<int> Change(const std::string& scene) {
    // The mark is taken before the request, which keeps codes sent at start-up or by earlier
    // changes out of the result.
    const std::size_t mark = Mark();
    Goto(scene);
    // Has to be an EXPECT: a googletest ASSERT returns without a value and does not compile in a
    // function that returns one.
    EXPECT_TRUE(ReachScene(scene)) << scene;
    return NativeCodes(mark);
  }
  // Looks for the code anywhere in the list; neither its position nor how often it was sent
  // matters.
  static bool Has(const std::vector<int>& codes, int code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
  }
};

TEST_F(SceneChangeTest, ATransitionCoversSwapsThroughTheBlankSceneAndUncoversOnRealTime) {
  const std::size_t mark = Mark();
  // The times below are measured on the real clock from the moment of the request, so the game's
  // time scale has no part in them.
  const float asked = rt().GetClock().RealTimeSinceStartup();
  Goto("P001");
  EXPECT_TRUE(LoadingScene::IsLoading());
  EXPECT_EQ(LoadingScene::sNextScene(), "P001");

  // -1 means "not seen yet". The conditions below record a moment only while its value is
  // negative, so the first sighting is kept.
  float blank_at = -1, target_at = -1, done_at = -1, loaded_at = -1;
  // The level going up by one is the visible sign that the new scene's OnLoaded has run.
  const int level_before = GameProgressData::GameLevel;
  ASSERT_TRUE(RunUntil([&] {
    const float now = rt().GetClock().RealTimeSinceStartup() - asked;
    if (blank_at < 0 && ActiveScene() == "LoadingBlankScene") blank_at = now;
    if (target_at < 0 && ActiveScene() == "P001") target_at = now;
    // Looks for the end of loading only after the target has become active, so done_at cannot come
    // before target_at.
    if (done_at < 0 && target_at >= 0 && !LoadingScene::IsLoading()) done_at = now;
    if (loaded_at < 0 && GameProgressData::GameLevel == level_before + 1) loaded_at = now;
    return loaded_at >= 0;
  }));
  EXPECT_EQ(ScenesLoaded(mark), (std::vector<std::string>{"LoadingScene", "LoadingBlankScene", "P001"}));
  // With the tolerance, the blank scene may appear from 0.99 to 1.11 s after the request.
  EXPECT_NEAR(blank_at, 1.05f, 0.06f) << "the page cover takes 1.0 s, whatever fade time was asked";
  EXPECT_NEAR(target_at - blank_at, 0.32f, 0.06f) << "0.3 s on the blank scene";
  EXPECT_NEAR(done_at - target_at, 1.0f, 0.06f) << "the uncovering takes 1.0 s";
  EXPECT_GT(loaded_at, done_at) << "OnLoaded only once the loading scene is done";
  EXPECT_LE(loaded_at - done_at, 0.12f);
  EXPECT_EQ(LoadingScene::sCurScene(), "P001");
  EXPECT_EQ(GameProgressData::SceneIndex, 2);
  EXPECT_EQ(rt().Find("LoadingScene"), nullptr) << "the loading object destroys itself";
  EXPECT_TRUE(Has(NativeCodes(mark), 13)) << "the scene base hides the banner";
}

// Samples the page's clip and height during one change and checks afterwards how they line up with
// the scene swaps.
TEST_F(SceneChangeTest, ThePageSlidesInWithOpenBeforeTheSwapAndOutWithCloseOnceTheTargetHasLoaded) {
  const float asked = rt().GetClock().RealTimeSinceStartup();
  Goto("P001");
  float open_from = -1, open_to = -1, close_from = -1, blank_at = -1, target_at = -1;
  float first_y = -1, y_at_blank = -1, last_y = -1;
  bool close_early = false;
  ASSERT_TRUE(RunUntil([&] {
    const float now = rt().GetClock().RealTimeSinceStartup() - asked;
    // The page is missing both before the loading scene is up and after it has gone. target_at
    // tells the two apart: while it is still negative the run goes on, later it ends.
    eng::Object* page = rt().Find("LoadingScene/Loading");
    if (!page) return target_at >= 0;  // the loading object is gone once it has uncovered the target
    const auto* player = page->GetComponent<eng::ClipPlayer>();
    // At height 0 the page covers the screen; above 1400 it is out of sight.
    const float y = rt().Find("LoadingScene/Loading/Page")->GetTransform().LocalPosition().y;
    // The comma keeps both assignments under the one if, so the height belongs to the same sample
    // as the start of the clip.
    if (open_from < 0 && player->IsPlaying("open")) open_from = now, first_y = y;
    if (open_from >= 0 && open_to < 0 && !player->IsPlaying("open")) open_to = now;
    if (blank_at < 0 && ActiveScene() == "LoadingBlankScene") blank_at = now, y_at_blank = y;
    if (target_at < 0 && ActiveScene() == "P001") target_at = now;
    // Must stay below the line that sets target_at: a "close" that starts in the very sample where
    // the target becomes active is then not counted as early.
    if (player->IsPlaying("close") && target_at < 0) close_early = true;
    if (close_from < 0 && player->IsPlaying("close")) close_from = now;
    last_y = y;
    // The run ends only through the missing page above, which leaves the page's last height in
    // last_y.
    return false;
  }));
  ASSERT_GE(open_from, 0.0f) << "\"open\" never played";
  ASSERT_GE(close_from, 0.0f) << "\"close\" never played";
  EXPECT_LT(open_from, 0.1f) << "\"open\" plays as the loading scene starts";
  EXPECT_GT(first_y, 1400.0f) << "the page comes in from above the screen";
  EXPECT_NEAR(open_to - open_from, 1.0f, 0.06f);
  // The slack of 0.02 s is a little more than one frame at 60 frames per second.
  EXPECT_LE(open_to, blank_at + 0.02f) << "the page has covered the screen before the old scene goes";
  EXPECT_EQ(y_at_blank, 0.0f);
  EXPECT_FALSE(close_early) << "\"close\" waits for the target scene";
  EXPECT_LT(close_from - target_at, 0.1f);
  EXPECT_GT(last_y, 1400.0f) << "the page has left the screen when the loading object goes";
  EXPECT_FALSE(Logged("no clip named"));
}

TEST_F(SceneChangeTest, TheFirstChangeSendsNoCrossInterstitialAndTheNextOneDoes) {
  EXPECT_FALSE(Has(Change("P001"), 135)) << "the current scene still reads TitleCg";
  // One play scene entered, so the level is 1; the way back to Main leaves it there.
  EXPECT_EQ(GameProgressData::GameLevel, 1);
  EXPECT_TRUE(Has(Change("Main"), 135)) << "level 1 on the way home";
  EXPECT_EQ(GameProgressData::GameLevel, 1) << "Main does not count";
}

// P001, P002 and P003 raise the level to 3, which is more than two, so the way home takes the
// other branch: no code 135, one more on the pacing count, and the level back at 0.
TEST_F(SceneChangeTest, HomeAfterMoreThanTwoPlayScenesCallsThePacingInsteadAndResetsTheLevel) {
  Change("P001");
  Change("P002");
  EXPECT_TRUE(Has(Change("P003"), 135));
  ASSERT_EQ(GameProgressData::GameLevel, 3);
  // Compared as a difference, since the count may already have moved before this point.
  const int paced = Common::FullAdCount();
  const std::vector<int> sent = Change("Main");
  EXPECT_FALSE(Has(sent, 135));
  EXPECT_FALSE(Has(sent, 31)) << "the pacing counts, it shows nothing";
  EXPECT_EQ(Common::FullAdCount(), paced + 1);
  EXPECT_EQ(GameProgressData::GameLevel, 0);
}

// The other side of the limit: level 2 is not yet more than two, so home still sends code 135.
TEST_F(SceneChangeTest, WithLevelTwoHomeSendsTheCrossInterstitial) {
  Change("P001");
  Change("P002");
  ASSERT_EQ(GameProgressData::GameLevel, 2);
  EXPECT_TRUE(Has(Change("Main"), 135));
}

TEST_F(SceneChangeTest, ChangesFromOrToTheTitleSceneNeverSendTheCrossInterstitial) {
  Change("P001");
  EXPECT_FALSE(Has(Change("TitleCg"), 135));
  EXPECT_FALSE(Has(Change("Main"), 135)) << "from TitleCg";
}

TEST_F(SceneChangeTest, ARequestDuringAChangeIsDroppedAndOneAfterwardsWorks) {
  Goto("P001");
  // Thirty frames are about half a second, well inside the 1.0 s the page needs to cover the
  // screen, so the second request arrives during the change.
  Frames(30);
  Goto("P002");
  ASSERT_TRUE(ReachScene("P001"));
  // Gives a request that had been queued instead of dropped the time to show itself.
  Wait(2.0f);
  EXPECT_EQ(ActiveScene(), "P001");
  Change("P002");
  EXPECT_EQ(ActiveScene(), "P002");
}

TEST_F(SceneChangeTest, AChangeAskedForAtTimeScaleZeroStillCoversTheScreenAndCompletes) {
  // Set before the request, so the whole change has to run without game time moving.
  rt().GetClock().SetTimeScale(0.0f);
  Goto("P001");
  float y_at_blank = -1;
  ASSERT_TRUE(RunUntil([&] {
    if (y_at_blank < 0 && ActiveScene() == "LoadingBlankScene")
      y_at_blank = rt().Find("LoadingScene/Loading/Page")->GetTransform().LocalPosition().y;
    return ActiveScene() == "P001" && !LoadingScene::IsLoading();
  }, 5.0f));
  EXPECT_EQ(y_at_blank, 0.0f) << "the page slid in while the game stood still";
  EXPECT_EQ(rt().Find("LoadingScene"), nullptr);
  Frames(12);  // the new scene base's loading check, on real time
  EXPECT_EQ(rt().Find("UI Root/Event Mask"), nullptr) << "the touch blocker is gone: the scene takes taps";
}

TEST_F(SceneChangeTest, ATargetThatCannotBeLoadedIsLoggedAndTheChangeEndsAtMain) {
  Goto("Nowhere");
  ASSERT_TRUE(ReachScene("Main"));
  // The test began in Main as well, so being there proves little; this message shows that the load
  // was tried and failed.
  EXPECT_TRUE(Logged("the scene \"Nowhere\" could not be loaded; going to \"Main\" instead"));
  EXPECT_EQ(LoadingScene::sCurScene(), "Main");
  Change("P001");  // and the game goes on
}

TEST_F(SceneChangeTest, WithoutItsLoadingSceneTheTargetLoadsDirectly) {
  // Calls GotoScene directly in order to name a loading scene that does not exist.
  PBase::Instance()->GotoScene("P001", "NoLoadingScene");
  EXPECT_FALSE(LoadingScene::IsLoading());
  ASSERT_TRUE(ReachScene("P001"));
  EXPECT_TRUE(Logged("the loading scene \"NoLoadingScene\" cannot be added"));
}

TEST_F(SceneChangeTest, ALeavingSceneBaseKillsTheSceneTweensButNotThoseOfPersistentObjects) {
  auto& tweens = eng::TweenManager::Of(rt());
  std::vector<std::string> completed;
  // Thirty seconds are far longer than a change takes, so this tween and the timer below cannot
  // finish by themselves; an entry in completed would mean that killing them ran their callbacks.
  tweens.Scale(rt().Find("UI Root/Title"), 2.0f, 30.0f).SetId("scene").OnComplete([&] { completed.push_back("scene"); });
  tweens.Timer(30.0f).SetId("unbound").OnComplete([&] { completed.push_back("unbound"); });
  eng::Object* library = rt().Find("_VnLibraryCore_");
  bool persistent_done = false;
  // Runs on real time and needs 1.5 s, less than the roughly 2.4 s of a change, so it ends on the
  // way if it is left alone.
  tweens.MoveLocal(library, eng::Vec3(0, 0, 1), 1.5f).SetTimeBase(eng::TimeBase::Real).OnComplete([&] {
    persistent_done = true;
  });
  Change("P001");
  EXPECT_TRUE(completed.empty()) << "killed without completing";
  EXPECT_FALSE(tweens.IsTweening(library)) << "finished by now";
  EXPECT_TRUE(persistent_done);
  // The new scene may start tweens of its own; the old one's are gone.
  EXPECT_FALSE(tweens.IsTweening("scene", eng::TweenMatch::Id));
  EXPECT_FALSE(tweens.IsTweening("unbound", eng::TweenMatch::Id));
}

TEST_F(SceneChangeTest, EveryPageSceneCanBeEnteredAndLeft) {
  for (const char* page : {"TitleCg", "P001", "P002", "P003", "P005", "P004", "EatScene", "DanceScene", "PhotoScene"}) {
    Change(page);
    // Stops at the first page that was not entered, before its scene base is asked for its name.
    ASSERT_EQ(ActiveScene(), page);
    ASSERT_NE(PBase::Instance(), nullptr);
    EXPECT_EQ(PBase::Instance()->QueryCurrentPage(), page);
    // Returning each time makes Main the starting point for every page in the list.
    Change("Main");
  }
}

}  // namespace
