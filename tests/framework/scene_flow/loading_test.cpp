// The covers of a scene change on their own, the scene-placed transition, the older scene-fade
// path, and the loading flag when a transition is cut short.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/tween/tween_manager.h"
#include "framework/scene_flow/loading_blank_scene.h"
#include "framework/scene_flow/loading_fade.h"
#include "framework/scene_flow/loading_scene.h"
#include "framework/scene_flow/simulate_loading.h"
#include "framework/scene_flow/yx_loading_scene.h"
#include "framework/utils/yx_utils.h"
#include "tests/framework/scene_flow/scene_fixture.h"

namespace {

using scene_testing::SceneFixture;

// Times the loading covers against the real clock and steps the scene fade of YxUtils by hand. The
// tests on LoadingTest start a cover or a transition, then run frames through RealSecondsUntil or
// RunUntil until a callback has set a flag. SceneFadeTest puts fakes in place of the screen-fade
// links: each fake writes a line to the call log and parks the completion callback in `pending`.
// Nothing in that flow moves on until EndFade runs the parked callback, so a test can look at the
// state between cover, load and uncover. This empty component is merely what the fake fade hands
// back.
class ProbeFade : public eng::Component {
  ENG_COMPONENT(ProbeFade, eng::Component)
};

class LoadingTest : public SceneFixture {
 protected:
  // Seconds of real time until `done` holds.
  float RealSecondsUntil(const std::function<bool()>& done) {
    const double start = clock().RealTimeExact();
    // EXPECT rather than ASSERT, because ASSERT needs a function that returns void. After a miss
    // the time spent so far is still returned, so the caller's own comparison fails as well.
    EXPECT_TRUE(RunUntil(done, 600));
    return static_cast<float>(clock().RealTimeExact() - start);
  }
};

TEST_F(LoadingTest, TheCameraCoverTakesTwiceTheTimeToCoverAndTheTimeToUncoverEvenWhenPaused) {
  eng::Object* root = rt().CreateObject("Loading Root");
  rt().CreateObject("Camera", root);
  LoadingCameraFade* fade = LoadingCameraFade::Create(root);
  EXPECT_EQ(fade->GetObject().GetName(), "Camera");
  // With the time scale at 0 scaled time stands still, so the callbacks below can only come if the
  // cover counts real time.
  clock().SetTimeScale(0.0f);
  bool covered = false;
  fade->FadeIn(0.5f, [&] { covered = true; });
  // Asked for 0.5 s, the cover takes 2 x 0.5 = 1.0 s; the uncover below gets the same 0.5 and
  // takes just that.
  EXPECT_NEAR(RealSecondsUntil([&] { return covered; }), 1.0f, 0.05f);
  EXPECT_TRUE(fade->mLoading);
  EXPECT_EQ(fade->MatColor(), eng::Color(1, 1, 1, 1));
  bool uncovered = false;
  fade->FadeOut(0.5f, [&] { uncovered = true; });
  // The flag drops when the uncover is asked for, not when it has finished: no frame has run since
  // FadeOut.
  EXPECT_FALSE(fade->mLoading);
  EXPECT_NEAR(RealSecondsUntil([&] { return uncovered; }), 0.5f, 0.05f);
  EXPECT_EQ(fade->MatColor(), eng::Color(1, 1, 1, 0));
}

TEST_F(LoadingTest, TheCameraCoverWhitensTheCameraImageByItsAlphaAndPassesItOnceCovered) {
  eng::Object* root = rt().CreateObject("Loading Root");
  eng::Object* camera_object = rt().CreateObject("Camera", root);
  auto* camera = camera_object->AddComponent<eng::Camera>();
  camera->clear_flags = eng::CameraClear::SolidColor;
  // Over opaque black the red channel equals the share of white in the picture, so a cover at
  // alpha 0.5 should read about 0.5.
  camera->background_color = eng::Color(0, 0, 0, 1);
  camera->SetTargetTexture(eng::RenderTexture::Create(rt(), 8, 8, 24, eng::PixelFormat::ARGB32, "target"));
  LoadingCameraFade* fade = LoadingCameraFade::Create(root);
  // Renders anew on each call, so a reading shows the cover as it stands at that moment.
  auto red_at_centre = [&] {
    camera->Render();
    return camera->TargetTexture()->GetImage().GetPixel(4, 4).r;
  };
  EXPECT_NEAR(red_at_centre(), 0.0f, 0.01f) << "transparent at first";
  bool covered = false;
  fade->FadeIn(0.5f, [&] { covered = true; });
  RealSecondsUntil([&] { return fade->MatColor().a >= 0.5f; });
  // Compared with the alpha actually reached and not with 0.5, as the frame that ends the wait may
  // already be past it.
  EXPECT_NEAR(red_at_centre(), fade->MatColor().a, 0.05f) << "white over black in proportion to alpha";
  RealSecondsUntil([&] { return covered; });
  // The alpha is 1 by now, so a cover still blending would read 1.0 here instead of the black
  // background's 0.
  EXPECT_NEAR(red_at_centre(), 0.0f, 0.01f) << "once covered the image passes unchanged";
}

TEST_F(LoadingTest, ThePageCoverLastsOneSecondWhateverIsAskedAndWithoutAPageLetsTheChangeGoOn) {
  eng::Object* root = rt().CreateObject("Loading Root");
  eng::Object* page = rt().CreateObject("Loading", root);
  LoadingFade01* fade = LoadingFade01::Create(root);
  EXPECT_EQ(fade->mLoadingPage.Get(), page);
  bool covered = false;
  fade->FadeIn(0.5f, [&] { covered = true; });
  EXPECT_NEAR(RealSecondsUntil([&] { return covered; }), 1.0f, 0.05f);

  eng::Object* bare = rt().CreateObject("Bare");
  bool went_on = false;
  // With no "Loading" child the callback has to run inside FadeOut itself, as no frame passes
  // before the check. If it were dropped, the scene change waiting on it would hang.
  LoadingFade01::Create(bare)->FadeOut(0.5f, [&] { went_on = true; });
  EXPECT_TRUE(went_on);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "has no \"Loading\" page"));
}

TEST_F(LoadingTest, ASceneTransitionWithoutAFadeIsInertAndOneWithAFadeEndsItself) {
  eng::Object* lone = rt().CreateObject("Lone");
  lone->SetActive(false);
  lone->AddComponent<SimulateLoading>();
  lone->SetActive(true);
  // The error is due on activation itself, with no frame run in between.
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "loadingFade null"));
  Frames(2);
  EXPECT_FALSE(lone->Persistent());

  eng::Object* holder = rt().CreateObject("Transition");
  // Held inactive until loadingFade and FadeDuration are set; an active object could begin its
  // transition without them, like the one above.
  holder->SetActive(false);
  rt().CreateObject("Loading", holder);
  auto* fade = LoadingFade01::Create(holder);
  auto* transition = holder->AddComponent<SimulateLoading>();
  transition->loadingFade = fade;
  // LoadingFade01 takes its own second each way whatever is asked, so the sum is 1 + 0.3 + 1 = 2.3
  // s, and the accepted range of 2.27 to 2.43 s leaves room for a few frames between the steps.
  transition->FadeDuration = 0.5f;
  holder->SetActive(true);
  eng::Ref<eng::Object> ref(holder);
  // 1 s cover, 0.3 s wait, 1 s uncover, then the object is gone.
  EXPECT_NEAR(RealSecondsUntil([&] { return !ref; }), 2.35f, 0.08f);
}

// The screen fade as a fake that records its calls and lets the test end each fade.
class SceneFadeTest : public LoadingTest {
 protected:
  SceneFadeTest() {
    FrameworkLinks& links = FrameworkLinks::Of();
    links.showScreenFade = [this](bool in, eng::Color color, eng::Entity* texture, float rotation, float time,
                                  float wait, FrameworkLinks::FadeCallback done, float depth) {
      // Times and colour get the six decimals of std::to_string, while rotation and depth are cut
      // to whole numbers, hence "t=0.500000" beside "depth=100" in the expected text.
      calls.Add(std::string(in ? "cover" : "uncover") + " r=" + std::to_string(color.r) + " tex=" +
                (texture ? "yes" : "no") + " rot=" + std::to_string(int(rotation)) + " t=" + std::to_string(time) +
                " w=" + std::to_string(wait) + " depth=" + std::to_string(int(depth)));
      fade_object = rt().CreateObject("_CameraScreenFade");
      fade = fade_object->AddComponent<ProbeFade>();
      // Kept and not called, so the fade counts as running until the test calls EndFade.
      pending = std::move(done);
      return fade;
    };
    links.redoScreenFade = [this](eng::Component*, bool in, FrameworkLinks::FadeCallback done) {
      calls.Add(in ? "redo cover" : "redo uncover");
      pending = std::move(done);
    };
    links.releaseScreenFade = [this](eng::Component*) { calls.Add("release"); };
  }
  void EndFade() {
    // Emptied before the call, because ending a cover can ask for the uncover, which stores a new
    // callback in `pending`. Clearing it afterwards would lose that one.
    auto done = std::move(pending);
    pending = nullptr;
    ASSERT_TRUE(done);
    done(fade);
  }
  eng::Object* fade_object = nullptr;
  eng::Component* fade = nullptr;
  FrameworkLinks::FadeCallback pending;
};

TEST_F(SceneFadeTest, OneSceneFadeAtATimeLoadingDirectlyAndUncoveringOverHalfTheTime) {
  YxUtils::ShowScene("LoadingBlankScene", 1.0f, 0.25f, false);
  // Half of the 1.0 s goes to the cover, giving t=0.5, and the 0.25 s wait is passed on as it is.
  EXPECT_EQ(calls.Joined(), "cover r=0.000000 tex=no rot=0 t=0.500000 w=0.250000 depth=100");
  EXPECT_TRUE(fade_object->Persistent());
  YxUtils::ShowScene("Main", 1.0f, 0.0f, false);
  EXPECT_EQ(calls.Entries().size(), 1u) << "dropped while a fade runs";
  EndFade();
  // The end of the cover asks for the load; the frame lets the new scene become the active one.
  Frames(1);
  EXPECT_EQ(eng::Scenes::Of(rt()).ActiveSceneName(), "LoadingBlankScene");
  EXPECT_EQ(calls.Entries().back(), "redo uncover");
  // Ending the uncover releases the fade and empties m_fade, which is what lets the next ShowScene
  // through.
  EndFade();
  EXPECT_EQ(calls.Entries().back(), "release");
  EXPECT_FALSE(YxUtils::SharedInstance().m_fade);
  YxUtils::ShowScene("Main", eng::Color::kRed, 1.0f, 0.0f, false);
  // rfind with position 0 matches only at the start of the text, so this is a prefix test.
  EXPECT_EQ(calls.Entries().back().rfind("cover r=1.0", 0), 0u) << "accepted again";
}

TEST_F(SceneFadeTest, ReleasingTheSceneFirstGoesThroughTheIntermediateSceneUnlessAdditive) {
  YxUtils::ShowScene("LoadingBlankScene", 2.0f, 0.0f, true);
  EndFade();
  // The wanted name is parked here while the intermediate scene is loaded, and that scene goes on
  // to it within the next frames.
  EXPECT_EQ(YxLoadingScene::ToSceneName(), std::optional<std::string>("LoadingBlankScene"));
  Frames(1);
  EXPECT_EQ(eng::Scenes::Of(rt()).ActiveSceneName(), "YxLoadingScene");
  Frames(2);
  EXPECT_EQ(eng::Scenes::Of(rt()).ActiveSceneName(), "LoadingBlankScene");
  EXPECT_EQ(calls.Entries().back(), "redo uncover");
  EndFade();

  // The name is static and may still hold the value of the first half, which would spoil the check
  // that the additive change leaves it empty.
  YxLoadingScene::ToSceneName().reset();
  YxUtils::ShowScene("YxLoadingScene", 2.0f, 0.0f, eng::Color::kBlack, nullptr, 90.0f, true, true);
  EndFade();
  EXPECT_FALSE(YxLoadingScene::ToSceneName()) << "additive: straight to the scene";
  EXPECT_EQ(calls.Entries().back(), "redo uncover");
}

TEST_F(SceneFadeTest, ATexturePathThatHoldsNoTextureDoesNothing) {
  YxUtils::ShowScene("Main", std::string("Textures/none"), 1.0f, 0.0f, false);
  // No fade may be asked for, and the failed request must not count as a running one, or the call
  // below would be dropped.
  EXPECT_TRUE(calls.Entries().empty());
  YxUtils::ShowScene("Main", 1.0f, 0.0f, false);
  EXPECT_EQ(calls.Entries().size(), 1u) << "the next request is accepted";
}

TEST_F(LoadingTest, ATransitionCutShortDoesNotLeaveTheLoadingFlagSet) {
  LoadingScene::GotoScene("Main", "LoadingScene", 0.5f);
  ASSERT_TRUE(RunUntil([&] { return rt().Find("LoadingScene") != nullptr; }));
  EXPECT_TRUE(LoadingScene::IsLoading());
  // Destroyed at once and in mid-transition: the flag is read on the next line, so the object's
  // own destruction has to clear it.
  rt().DestroyImmediate(rt().Find("LoadingScene"));
  EXPECT_FALSE(LoadingScene::IsLoading());
  EXPECT_TRUE(log().Contains(eng::LogLevel::Warning, "the change to \"Main\" ended before it completed"));
}

}  // namespace
