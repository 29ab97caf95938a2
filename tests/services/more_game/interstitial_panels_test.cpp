// The own interstitials: the video's countdown, its way out when the length never comes or no
// skip is allowed, mute, errors, the stop messages and the sound, the final panel, and the
// picture panel; every way to the store passes the parental gate.

#include <gtest/gtest.h>

#include "engine/audio/audio_listener.h"
#include "engine/fx/fx_system.h"
#include "engine/fx/fx_types.h"
#include "engine/platform/files.h"
#include "engine/res/instantiate.h"
#include "framework/app/yx_application.h"
#include "framework/utils/yx_utils.h"
#include "services/more_game/interstitial/interstitial_pic_panel.h"
#include "services/more_game/interstitial/interstitial_support.h"
#include "services/more_game/interstitial/interstitial_video_panel.h"
#include "services/parent_control/parent_control_script.h"
#include "services/promote/promote_manager.h"
#include "services/promote/report_log.h"
#include "tests/services/more_game/more_game_fixture.h"

namespace {

constexpr const char* kVideo = "https://cdn.example/promo/clip.mp4";
// Code of the layer call that opens a link; CallsOf counts it.
constexpr int kOpenUrl = 1;

class InterstitialTest : public more_game_test::MoreGameTest {
 protected:
  InterstitialTest() {
    eng::RegisterFxTypes(rt().Types());
    // The file service works on temporary folders and has to be installed before CacheVideo looks
    // it up.
    rt().GetServices().Install(std::make_unique<eng::Files>(eng::Folders{data.Path(), temp.Path()}));
    eng::Object* app = rt().CreateObject("app");
    rt().MarkPersistent(app);
    app->AddComponent<YxApplication>();
    // Both handlers capture this, so the tokens are kept for the destructor to remove them.
    stop_token = YxUtils::OnInterstitialStop().Add([this] { ++stops; });
    fail_token = YxUtils::OnInterstitialFail().Add([this] { ++failures; });
    model.videoUrl = kVideo;
    model.gameName = "Cake Shop";
    model.appLink = "https://play.example/store/apps/details?id=cake";
    model.packageName = "com.example.cake";
    model.videoSkipDelay = 5;
    model.isShowSkip = true;
  }
  // A panel still open when the test ends announces its stop while the runtime goes, after
  // this fixture's own part is gone.
  ~InterstitialTest() override {
    YxUtils::OnInterstitialStop().Remove(stop_token);
    YxUtils::OnInterstitialFail().Remove(fail_token);
  }

  // The video as the manager would have cached it, `ms` long (0: a length that never comes).
  void CacheVideo(int ms) {
    // The file goes under the full local path and the player's entry under the short one. Both
    // paths come from kVideo, which is also the model's link, so the panel finds the pair.
    eng::Files& files = *rt().GetServices().Find<eng::Files>();
    files.WriteText(MoreGame::PromoteManager::GetVideoFullLocalPath(kVideo), "a video of more than nine bytes");
    eng::FxSystem::Of(rt()).Videos().Add(MoreGame::PromoteManager::GetVideoShortLocalPath(kVideo), ms);
  }
  InterstitialVideoPanel* ShowVideo() {
    // The start is announced before the panel exists; this is what turns the game's sound off.
    interstitial::Announce(interstitial::kStart);
    eng::Object* o = eng::Instantiate(rt(), "InterstitialPanelVid_L");
    panel = o;
    auto* v = o->GetComponent<InterstitialVideoPanel>();
    v->SetData(model);
    return v;
  }
  // Reads the label as shown, so rounding is part of what is tested.
  std::string Countdown(InterstitialVideoPanel* v) { return v->videoPanel->timeText->GetText(); }
  bool Shown(const eng::Ref<eng::Graphic>& g) { return g->GetObject().ActiveInHierarchy(); }
  int CallsOf(int code) {
    int n = 0;
    for (const auto& call : layer->Calls()) n += call.code == code;
    return n;
  }
  // The action is searched with its quotes, so it cannot match inside a longer word.
  int Reports(const std::string& action) {
    int n = 0;
    for (const std::string& r : MoreGame::ReportLog::Of().All()) n += r.find("\"" + action + "\"") != std::string::npos;
    return n;
  }
  // Sets the three expected digits and taps them, after a wait of 0.6 s. When no gate is up, the
  // ASSERT ends only this helper and the test goes on.
  void AnswerGate() {
    auto* gate = rt().FindComponent<ParentControlScript>();
    ASSERT_NE(gate, nullptr);
    Advance(0.6f);
    gate->targetNums = {6, 0, 1};
    for (int d : {6, 0, 1}) TapOn(gate->numBtns[static_cast<std::size_t>(d)]->GetObject());
  }

  eng::testing::TempFolder temp;
  MoreGame::DisplayInterstitialModel model;
  // A reference that can be asked whether the panel is still alive after it was destroyed.
  eng::Ref<eng::Object> panel;
  int stops = 0;
  int failures = 0;
  YxEvent<>::Token stop_token = 0;
  YxEvent<>::Token fail_token = 0;
};

TEST_F(InterstitialTest, AVideoOf12Point7SecondsCountsDownFromThirtyThenTwelveToZeroThenShowsTheFinalPanel) {
  CacheVideo(12700);
  InterstitialVideoPanel* v = ShowVideo();
  EXPECT_EQ(eng::AudioListener::Volume(), 0.0f) << "the start silences the game";
  Frames(1);
  EXPECT_EQ(Countdown(v), "30") << "until the length is known";
  std::vector<std::string> shown{Countdown(v)};
  // Stepping frame by frame and noting only changes records each number once. The loop ends at 14
  // s, past the 12.7 s of the video, and stops reading the label once the video panel is hidden.
  while (clock().Time() < 14.0f) {
    Frames(1);
    if (v->videoPanel->GetObject().ActiveSelf() && Countdown(v) != shown.back()) shown.push_back(Countdown(v));
  }
  // The remaining time is cut to whole seconds: 12.7 shows as 12, and 0 stands for the last part
  // of a second.
  EXPECT_EQ(shown, (std::vector<std::string>{"30", "12", "11", "10", "9", "8", "7", "6", "5", "4", "3", "2", "1",
                                             "0"}));
  EXPECT_FALSE(v->videoPanel->GetObject().ActiveSelf());
  EXPECT_TRUE(v->finalPanel->GetObject().ActiveSelf());
  EXPECT_EQ(stops, 1) << "the end of the video is told once, though the countdown is over every frame after";
  EXPECT_EQ(eng::AudioListener::Volume(), 1.0f);
  Advance(5.0f);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(Reports("show"), 1);
}

TEST_F(InterstitialTest, AVideoWhoseLengthNeverComesEndsAfterTheShownThirtySeconds) {
  // With a length of 0 the label stays at 30, but time still runs: at 29.5 s the video panel is
  // up, at 30.5 s it has given way to the final one.
  CacheVideo(0);
  InterstitialVideoPanel* v = ShowVideo();
  Advance(29.5f);
  EXPECT_EQ(Countdown(v), "30");
  EXPECT_TRUE(v->videoPanel->GetObject().ActiveSelf());
  Advance(1.0f);
  EXPECT_TRUE(v->finalPanel->GetObject().ActiveSelf()) << "the child is let out";
  EXPECT_EQ(stops, 1);
}

TEST_F(InterstitialTest, TheSkipShowsAfterItsDelayAndWithoutSkipACloseShowsInstead) {
  struct Case {
    bool isShowSkip;
    bool skip, close;
  };
  for (const Case& c : {Case{true, true, false}, Case{false, false, true}}) {
    model.isShowSkip = c.isShowSkip;
    CacheVideo(20000);
    InterstitialVideoPanel* v = ShowVideo();
    // The delay is 5 s, so nothing shows at 4.8 s and one of the two buttons does at 5.2 s. Both
    // lead to the final panel.
    Advance(4.8f);
    EXPECT_FALSE(Shown(v->videoPanel->skipBtn));
    EXPECT_FALSE(Shown(v->videoPanel->closeBtn));
    Advance(0.4f);
    EXPECT_EQ(Shown(v->videoPanel->skipBtn), c.skip) << c.isShowSkip;
    EXPECT_EQ(Shown(v->videoPanel->closeBtn), c.close) << c.isShowSkip;
    TapOn((c.skip ? v->videoPanel->skipBtn : v->videoPanel->closeBtn)->GetObject());
    EXPECT_TRUE(v->finalPanel->GetObject().ActiveSelf()) << c.isShowSkip;
    // The panel of this turn has to go before the next turn opens its own.
    rt().Destroy(panel);
    Frames(1);
  }
}

TEST_F(InterstitialTest, TheSoundButtonMutesTheVideoWhileItsMarkShows) {
  CacheVideo(20000);
  InterstitialVideoPanel* v = ShowVideo();
  Frames(2);
  // The mark and the player's mute have to change together, so both are checked after each tap.
  VideoPlayPanel& p = *v->videoPanel;
  EXPECT_FALSE(Shown(p.soundBtnMark));
  TapOn(p.soundBtn->GetObject());
  EXPECT_TRUE(Shown(p.soundBtnMark));
  EXPECT_TRUE(p.video->Mute());
  TapOn(p.soundBtn->GetObject());
  EXPECT_FALSE(Shown(p.soundBtnMark));
  EXPECT_FALSE(p.video->Mute());
}

TEST_F(InterstitialTest, APlaybackErrorFailsSkipsToTheFinalPanelAndIsLogged) {
  eng::Files& files = *rt().GetServices().Find<eng::Files>();
  // Written here and not through CacheVideo, which would register a playable video under the same
  // path.
  files.WriteText(MoreGame::PromoteManager::GetVideoFullLocalPath(kVideo), "a video of more than nine bytes");
  eng::FxSystem::Of(rt()).Videos().AddBroken(MoreGame::PromoteManager::GetVideoShortLocalPath(kVideo), 415);
  InterstitialVideoPanel* v = ShowVideo();
  Frames(3);
  // An error raises the failure message and the stop message once each, and the code given to
  // AddBroken appears in the log.
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(stops, 1);
  EXPECT_TRUE(v->finalPanel->GetObject().ActiveSelf());
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "Video Play Error===>415"));
}

TEST_F(InterstitialTest, TheFinalCloseStopsAgainAndAnInterstitialGoneAnyOtherWayStillGivesTheSoundBack) {
  CacheVideo(3000);
  InterstitialVideoPanel* v = ShowVideo();
  Advance(3.5f);
  ASSERT_TRUE(v->finalPanel->GetObject().ActiveSelf());
  TapOn(v->finalPanel->closeBtn->GetObject());
  Frames(1);
  EXPECT_FALSE(panel.Alive());
  // The first stop came at the end of the 3 s video, the second from the close button.
  EXPECT_EQ(stops, 2);

  // A new start silences the game again. One second in, the video is still running, so the third
  // stop can only come from the destruction.
  ShowVideo();
  Advance(1.0f);
  EXPECT_EQ(eng::AudioListener::Volume(), 0.0f);
  rt().Destroy(panel);  // its scene went, say
  Frames(1);
  EXPECT_EQ(stops, 3);
  EXPECT_EQ(eng::AudioListener::Volume(), 1.0f);
}

TEST_F(InterstitialTest, TapsOnTheVideoAndOnPlayOpenTheStoreOnlyPastTheGateAndOnlyForSafeLinks) {
  CacheVideo(20000);
  InterstitialVideoPanel* v = ShowVideo();
  Frames(2);
  TapOn(v->videoPanel->blockBtn->GetObject());
  // The tap alone neither opens the link nor reports a click; both wait for the right answer.
  EXPECT_EQ(CallsOf(kOpenUrl), 0);
  EXPECT_EQ(Reports("click"), 0);
  AnswerGate();
  EXPECT_EQ(CallsOf(kOpenUrl), 1);
  EXPECT_EQ(Reports("click"), 1);
  for (const auto& call : layer->Calls()) {
    if (call.code == kOpenUrl) {
      EXPECT_EQ(call.param, model.appLink);
    }
  }

  // The same panel takes the new model. The count stays at 1 from the earlier tap, which shows
  // that the link was refused.
  model.appLink = "javascript:alert(1)";
  v->SetData(model);
  v->OnClickPlay();
  EXPECT_EQ(CallsOf(kOpenUrl), 1);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "only store links and https addresses are opened"));
}

TEST_F(InterstitialTest, ThePictureDownloadOpensPastTheGateReportsAndSlidesOutAndTheCloseOnlyCloses) {
  for (bool download : {true, false}) {
    // The counters run on through both turns, so each turn compares with the values at its start.
    const int opened = CallsOf(kOpenUrl);
    const int stopsBefore = stops;
    interstitial::Announce(interstitial::kStart);
    eng::Object* o = eng::Instantiate(rt(), "InterstitialPanelPic_L");
    panel = o;
    auto* p = o->GetComponent<InterstitialPicPanel>();
    p->SetData(model);
    EXPECT_TRUE(p->mask->GetObject().ActiveSelf()) << "touches wait for the slide";
    // The container starts 1000 below its place and slides up to 0 within 0.3 s; the mask goes
    // away at the end of the slide.
    EXPECT_EQ(p->container->AnchoredPosition().y, -1000.0f);
    Advance(0.3f);
    EXPECT_FLOAT_EQ(p->container->AnchoredPosition().y, 0.0f);
    EXPECT_FALSE(p->mask->GetObject().ActiveSelf());
    TapOn((download ? p->download : p->close)->GetObject());
    // Only the download raises a gate; the close button acts without one.
    if (download) AnswerGate();
    // Time for the slide out, after which the panel destroys itself.
    Advance(0.4f);
    EXPECT_FALSE(panel.Alive()) << download;
    EXPECT_EQ(CallsOf(kOpenUrl) - opened, download ? 1 : 0);
    EXPECT_EQ(stops - stopsBefore, 1) << download;
  }
  // Both turns report a show, but only the download reports a click.
  EXPECT_EQ(Reports("show"), 2);
  EXPECT_EQ(Reports("click"), 1);
}

TEST_F(InterstitialTest, ARefusedLinkRaisesNoGateAndReportsNoClickInAnyPanel) {
  CacheVideo(3000);
  model.appLink = "file:///data/data/x";
  // Runs a frame first, so that a gate raised by the tap would have appeared before the search. It
  // then checks that there was no gate, no click report and no opened link.
  auto no_gate_no_click = [&](const char* where) {
    Frames(1);
    EXPECT_EQ(rt().FindComponent<ParentControlScript>(), nullptr) << where;
    EXPECT_EQ(Reports("click"), 0) << where;
    EXPECT_EQ(CallsOf(kOpenUrl), 0) << where;
  };

  InterstitialVideoPanel* v = ShowVideo();
  Frames(2);
  TapOn(v->videoPanel->blockBtn->GetObject());
  no_gate_no_click("the video tap");
  // Runs past the end of the 3 s video to reach the final panel.
  Advance(3.5f);
  ASSERT_TRUE(v->finalPanel->GetObject().ActiveSelf());
  TapOn(v->finalPanel->playBtn->GetObject());
  no_gate_no_click("the final panel's play");
  // The video panel goes first, so the picture panel is tested alone.
  rt().Destroy(&v->GetObject());
  Frames(1);

  eng::Object* o = eng::Instantiate(rt(), "InterstitialPanelPic_L");
  panel = o;
  auto* p = o->GetComponent<InterstitialPicPanel>();
  p->SetData(model);
  Advance(0.3f);
  TapOn(p->download->GetObject());
  no_gate_no_click("the picture's download");
  // A refused download does not close the panel either, unlike one that passes the gate.
  EXPECT_TRUE(panel.Alive()) << "the panel stays for its close";
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "not opening \"file:///data/data/x\""));
}

}  // namespace
