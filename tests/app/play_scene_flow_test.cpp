// The play scenes: the next-button cycle and its reward-heart rule, the game menu, the back
// key on every page, and a photo taken and saved into the slot ring.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/audio_system.h"
#include "engine/platform/preferences.h"
#include "engine/ui/ui_button.h"
#include "framework/app/framework_links.h"
#include "framework/storage/game_progress_data.h"
#include "framework/utils/yx_utils.h"
#include "tests/app/game_fixture.h"

namespace {

using game_testing::GameTest;

class PlaySceneTest : public GameTest {
 protected:
  void SetUp() override { StartToMain(); }
  // A failed ASSERT in a helper leaves only the helper, so the calling test goes on in whichever
  // scene is active then. The scene name is printed to tell the calls apart.
  void Enter(const std::string& scene) {
    Goto(scene);
    ASSERT_TRUE(ReachScene(scene)) << scene;
  }
  // The next button as a tap would press it; the tray makeovers show theirs once the heart
  // bar is full, which is shown here as the bar would show it.
  void ClickNext() {
    eng::Object* next = YxUtils::FindGameObjectByNameInAllChildren(rt().Find("UI Root"), "NextSceneBtn");
    ASSERT_NE(next, nullptr) << ActiveScene();
    // The button is switched on by hand and its OnClick is called directly, so neither a full
    // heart bar nor the touch input has a part in these tests.
    next->SetActive(true);
    next->GetComponent<eng::UiButton>()->OnClick();
  }
  std::string NextAfter(const std::string& scene) {
    Enter(scene);
    ClickNext();
    // The scene name changes before the load has finished, so both conditions are needed; with the
    // name alone the next Enter could start in the middle of a load. If the wait runs out, the
    // name returned is still that of the old scene, and the caller's comparison fails as well.
    EXPECT_TRUE(RunUntil([&] { return ActiveScene() != scene && !LoadingScene::IsLoading(); })) << scene;
    return ActiveScene();
  }
};

// NextAfter enters its start page itself, so the five steps do not depend on each other and one
// that fails does not spoil the next.
TEST_F(PlaySceneTest, TheNextButtonWalksTheMakeoverCycle) {
  EXPECT_EQ(NextAfter("P001"), "P002");
  EXPECT_EQ(NextAfter("P002"), "P003");
  EXPECT_EQ(NextAfter("P003"), "P005");
  EXPECT_EQ(NextAfter("P005"), "P004") << "page 5 + 1 is page 6";
  EXPECT_EQ(NextAfter("P004"), "P001") << "the last page closes the cycle";
}

// P002 is tried with two and with three hearts, so only the count can explain the different
// targets. P004 would otherwise close the cycle at P001, which shows that the heart rule wins over
// the wrap too.
TEST_F(PlaySceneTest, WithThreeRewardHeartsTheNextButtonLeadsHome) {
  GameProgressData::Instance().SaveRewardHeart(2);
  EXPECT_EQ(NextAfter("P002"), "P003") << "two are not enough";
  GameProgressData::Instance().SaveRewardHeart(3);
  EXPECT_EQ(NextAfter("P002"), "Main");
  GameProgressData::Instance().SaveRewardHeart(3);  // home took them into the collected ones
  EXPECT_EQ(NextAfter("P004"), "Main");
}

TEST_F(PlaySceneTest, LeavingByTheNextButtonStopsTheSoundEffects) {
  Enter("P001");
  const int effect = YxSound2D::PlayEffect("Audio/button", true);
  ASSERT_TRUE(YxSound2D::IsPlaying(effect));
  ClickNext();
  // No frame runs between the click and this check, so the effect has to be stopped within the
  // click itself and not by a later update.
  EXPECT_FALSE(YxSound2D::IsPlaying(effect)) << "OnExit runs right after the request";
}

TEST_F(PlaySceneTest, TheGameMenuBackButtonLeadsHome) {
  Enter("P003");
  eng::Object* back = rt().Find("UI Root/Screen_TopLeft/GameMenu/Goback");
  ASSERT_NE(back, nullptr);
  back->GetComponent<eng::UiButton>()->OnClick();
  EXPECT_TRUE(ReachScene("Main"));
}

TEST_F(PlaySceneTest, TheBackKeyLeadsHomeFromEveryPlayPageAndAsksToQuitAtHome) {
  for (const char* page : {"P001", "P002", "P003", "P005", "P004", "PhotoScene", "EatScene", "DanceScene"}) {
    Enter(page);
    // Half speed is set before the key so that the check below can tell a page that resets the
    // scale (DanceScene, back to 1) from those that leave it alone (still 0.5).
    rt().GetClock().SetTimeScale(0.5f);
    TapKey(eng::key::kBack);
    Frames(2);
    EXPECT_TRUE(LoadingScene::IsLoading()) << page;
    EXPECT_EQ(rt().GetClock().TimeScale(), std::string(page) == "DanceScene" ? 1.0f : 0.5f) << page;
    // Back to normal speed, so that the load home and the next page do not run on at half speed.
    rt().GetClock().SetTimeScale(1.0f);
    ASSERT_TRUE(ReachScene("Main")) << page;
  }
  // The mark is taken after the loop, so native calls made by the play pages do not count. The key
  // pressed at home must then add exactly one call, with the code 16.
  const std::size_t mark = Mark();
  TapKey(eng::key::kBack);
  Frames(3);
  EXPECT_EQ(NativeCodes(mark), (std::vector<int>{16}));
  EXPECT_EQ(ActiveScene(), "Main");
}

TEST_F(PlaySceneTest, TheBackKeyDoesNothingOnTheTitlePageOrDuringALoad) {
  Enter("TitleCg");
  TapKey(eng::key::kBack);
  Frames(3);
  EXPECT_FALSE(LoadingScene::IsLoading());
  Goto("P001");
  // This waits for the name alone and not through ReachScene, to stop in the short stretch where
  // P001 is already active but its load is still running.
  ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "P001"; }));
  ASSERT_TRUE(LoadingScene::IsLoading());
  TapKey(eng::key::kBack);
  ASSERT_TRUE(ReachScene("P001"));
  // Three more seconds give a belated change to another scene the time to show itself.
  Wait(3.0f);
  EXPECT_EQ(ActiveScene(), "P001") << "the key was ignored while the change ran";
}

// The capture, preview and PNG writer as fakes that record what the scene bases ask of them.
class PhotoTest : public PlaySceneTest {
 protected:
  // The fakes must be in place before P001 is entered, because the page subscribes its close and
  // save handlers while it starts; on_close and on_save would stay empty otherwise.
  void SetUp() override {
    PlaySceneTest::SetUp();
    FrameworkLinks& links = FrameworkLinks::Of();
    capture = rt().CreateObject("capture");
    // The object is made before Enter changes the scene, and has to outlive that change for the
    // pointer in capture to stay usable.
    rt().MarkPersistent(capture);
    links.captureScreenWithWaterMark3D = [this](const std::string& path, bool transparent, int mask) {
      calls.push_back("capture " + path + (transparent ? " transparent " : " opaque ") + std::to_string(mask));
      return CapturedTexture(capture);
    };
    // A texture other than the one handed out by the capture fake is recorded as "show ?", which
    // makes the comparison of calls fail.
    links.showSnapshot = [this](const CapturedTexture& t) { calls.push_back(t.Get() == capture ? "show" : "show ?"); };
    links.releaseLastScreenshot = [this] { calls.push_back("release"); };
    links.subscribeSnapshotClose = [this](eng::Object* popup, FrameworkLinks::Callback h) {
      popup_name = popup->GetName();
      on_close = std::move(h);
    };
    links.subscribeSnapshotSave = [this](eng::Object*, FrameworkLinks::Callback h) { on_save = std::move(h); };
    links.saveTextureToPersistent = [this](const CapturedTexture&, const std::string& name) {
      // A small real file is written, so the tests can check on disk which slot was used.
      std::ofstream(data() / (name + ".png")) << "png";
      calls.push_back("save " + name);
      return true;
    };
    Enter("P001");
  }
  // The stored number is the slot the next photo will take, not the last one used: it is 1 once
  // SavedPhoto0 is written. The result is -1 while nothing has been saved.
  int SavedSlot() {
    auto v = rt().GetServices().Find<eng::Preferences>()->SavedValue("SavedPhoto");
    return v ? std::get<int>(*v) : -1;
  }

  eng::Object* capture = nullptr;
  std::vector<std::string> calls;
  std::string popup_name;
  FrameworkLinks::Callback on_close, on_save;
};

TEST_F(PhotoTest, APhotoIsTakenAFifteenthOfASecondAfterTheLastPressAndSavedOncePerPopup) {
  EXPECT_EQ(popup_name, "Snapshot");
  ASSERT_TRUE(on_save && on_close);
  eng::Object* photo = rt().Find("UI Root/Screen_TopLeft/GameMenu/Photo");
  ASSERT_NE(photo, nullptr);
  // Timeline: first press at 0 s, second at 0.1 s, no call yet at 0.2 s, photo there by 0.3 s. Had
  // the first press kept its own timer, its capture would already be in the list at 0.2 s.
  photo->GetComponent<eng::UiButton>()->OnClick();
  EXPECT_NE(rt().Find("UI Root/Event Mask"), nullptr) << "touches are blocked until the photo shows";
  Wait(0.1f);
  photo->GetComponent<eng::UiButton>()->OnClick();  // replaces the pending photo
  Wait(0.1f);
  EXPECT_TRUE(calls.empty());
  Wait(0.1f);
  EXPECT_EQ(calls, (std::vector<std::string>{"capture [Multi-Language Textures]/appIcon opaque -1", "show"}));
  EXPECT_EQ(rt().Find("UI Root/Event Mask"), nullptr);
  EXPECT_EQ(NativeParams(43), (std::vector<std::string>{"useCamera"}));
  bool camera_sound = false;
  for (const auto& r : eng::AudioSystem::Of(rt()).Recorder().Plays()) camera_sound |= r.clip == "Audio/camera";
  EXPECT_TRUE(camera_sound);

  on_save();
  on_save();  // the same popup: ignored
  EXPECT_TRUE(std::filesystem::exists(data() / "SavedPhoto0.png"));
  EXPECT_FALSE(std::filesystem::exists(data() / "SavedPhoto1.png"));
  EXPECT_EQ(SavedSlot(), 1);
  EXPECT_TRUE(Logged("Saved Successfully:" + data().string()));

  on_close();
  EXPECT_EQ(calls.back(), "release");
  on_save();  // a new popup may save again
  EXPECT_TRUE(std::filesystem::exists(data() / "SavedPhoto1.png"));
  EXPECT_EQ(SavedSlot(), 2);
}

TEST_F(PhotoTest, TheRingWrapsAfterTheEighthSlotAndAFailedWriteKeepsItsSlot) {
  // The slots are numbered 0 to 7, so a save into 7 must be followed by 0. No photo is taken here;
  // the popup's save handler is called directly.
  GameProgressData::SetPhotoIndex(7);
  on_save();
  EXPECT_TRUE(std::filesystem::exists(data() / "SavedPhoto7.png"));
  EXPECT_EQ(SavedSlot(), 0);
  // Closing ends the popup that has already saved; without it the next on_save would be ignored
  // and the failing writer would not be reached.
  on_close();
  auto writer = FrameworkLinks::Of().saveTextureToPersistent;
  // The writer is swapped while the page is running, which works because the save handler looks
  // the link up at the time of the save.
  FrameworkLinks::Of().saveTextureToPersistent = [](const CapturedTexture&, const std::string&) { return false; };
  on_save();
  EXPECT_EQ(SavedSlot(), 0) << "no slot is used up by a photo that was not saved";
  EXPECT_FALSE(std::filesystem::exists(data() / "SavedPhoto0.png"));
  EXPECT_TRUE(Logged("The photo SavedPhoto0 was not saved; its slot stays free"));
  FrameworkLinks::Of().saveTextureToPersistent = writer;
  on_save();  // the same popup may try again
  EXPECT_TRUE(std::filesystem::exists(data() / "SavedPhoto0.png"));
  EXPECT_EQ(SavedSlot(), 1);
}

}  // namespace
